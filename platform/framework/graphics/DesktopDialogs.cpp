/*
 * Shows file prompts and message boxes on the desktop by starting zenity, or failing that kdialog,
 * as a child process. FindProgram walks PATH for an executable regular file. Run spawns it with
 * posix_spawn, collects its standard output through a pipe and waits for its exit status.
 * PromptForFile and MessageBox build the argument lists and take the answer from the output or the
 * status. Every argument goes to the program as its own argv entry, so no shell interprets any
 * text.
 */
#include "DesktopDialogs.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace iplug
{
namespace igraphics
{

std::string DesktopDialogs::FindProgram(const char* name)
{
  const char* path = std::getenv("PATH");
  if (!name || !*name || !path)
    return {};
  std::string dirs(path);
  size_t start = 0;
  // The <= bound also checks the part after the last colon: "/a:/b" yields "/a" then "/b", and the
  // empty entry in "/a::/b" is skipped rather than searched.
  while (start <= dirs.size())
  {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    std::string candidate = dirs.substr(start, end - start);
    if (!candidate.empty())
    {
      candidate += '/';
      candidate += name;
      struct stat st;
      // Only a regular file this process may execute counts, so a directory with the program's
      // name is passed over.
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return {};
}

bool DesktopDialogs::HasDialogProgram()
{
  return !FindProgram("zenity").empty() || !FindProgram("kdialog").empty();
}

int DesktopDialogs::Run(const std::vector<std::string>& argv, std::string& output)
{
  output.clear();
  if (argv.empty())
    return -1;
  int fds[2];
  // Close-on-exec keeps both pipe ends out of other children; the child still gets the write end,
  // because the copy dup2 puts on its stdout does not carry the flag.
  if (pipe2(fds, O_CLOEXEC) != 0)
    return -1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The dialog starts with default signal handling and nothing blocked, whatever the host set for itself.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  // posix_spawn does no PATH search, so argv[0] must be a full path such as FindProgram returns.
  const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end is closed at once, so read sees end-of-file when the child closes its
  // stdout or exits; otherwise the read loop would never end.
  close(fds[1]);
  if (rc != 0)
  {
    close(fds[0]);
    return -1;
  }
  char buf[4096];
  for (;;)
  {
    // Interrupted reads are retried; any other error stops reading with the output gathered so
    // far.
    const ssize_t n = read(fds[0], buf, sizeof(buf));
    if (n > 0)
      output.append(buf, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
      break;
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
  {
    // A host that ignores SIGCHLD has its children reaped at once: their status is gone.
    if (errno == ECHILD)
      return kStatusUnknown;
    if (errno != EINTR)
      return -1;
  }
  // A child killed by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace
{
std::string Trimmed(std::string s)
{
  // Drops the line ending the dialog prints after its answer.
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
    s.pop_back();
  return s;
}

/** The dialog's starting point: the folder text joined with the initial file name. A folder text that names a
 *  file (SAVE passes the last file chosen: an existing file, or a missing path ending in the extension)
 * stands for the folder holding it. */
std::string StartPath(const WDL_String& fileName, const WDL_String& dir, const char* ext)
{
  std::string folder = dir.Get();
  struct stat st;
  const bool exists = !folder.empty() && stat(folder.c_str(), &st) == 0;
  const std::string suffix = std::string(".") + (ext ? ext : "");
  // A missing "/music/take.wav" with ext "wav" ends in ".wav", so it counts as a file and its
  // folder "/music/" is used; an existing "/music" directory becomes "/music/" plus the file name.
  const bool namesFile = exists ? !S_ISDIR(st.st_mode)
                                : (ext && *ext && folder.size() > suffix.size() &&
                                   folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) == 0);
  if (namesFile)
  {
    const size_t slash = folder.find_last_of('/');
    // A file path with no slash leaves no folder, so only the file name is used.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  }
  if (!folder.empty() && folder.back() != '/')
    folder.push_back('/');
  return folder + fileName.Get();
}
} // namespace

bool DesktopDialogs::PromptForFile(WDL_String& fileName, WDL_String& dir, EFileAction action, const char* ext)
{
  // Without an extension the filter is "*" and every file is listed.
  const std::string pattern = (ext && *ext) ? std::string("*.") + ext : std::string("*");
  const std::string start = StartPath(fileName, dir, ext);
  std::vector<std::string> argv;
  if (std::string zenity = FindProgram("zenity"); !zenity.empty())
  {
    argv = {zenity, "--file-selection", "--filename=" + start, "--file-filter=" + pattern};
    if (action == EFileAction::Save)
    {
      argv.push_back("--save");
      argv.push_back("--confirm-overwrite");
    }
  }
  else if (std::string kdialog = FindProgram("kdialog"); !kdialog.empty())
  {
    // kdialog takes the start path as a positional argument; an empty one is replaced by "." so
    // the argument count stays the same.
    argv = {kdialog, action == EFileAction::Save ? "--getsavefilename" : "--getopenfilename",
            start.empty() ? "." : start, pattern};
  }
  else
    return false;

  std::string out;
  const int status = Run(argv, out);
  // With kStatusUnknown the answer is read from the output alone; a cancelled dialog prints
  // nothing, so the empty check below still returns false.
  if (status != 0 && status != kStatusUnknown)
    return false;
  out = Trimmed(out);
  if (out.empty())
    return false;
  // Only fileName receives the chosen full path; dir is left as it was.
  fileName.Set(out.c_str());
  return true;
}

bool DesktopDialogs::MessageBox(const char* text, const char* caption, EMsgBoxType type,
                                EMsgBoxResult& result)
{
  // Any type other than kMB_OK is asked as a yes/no question.
  const bool question = type != kMB_OK;
  std::vector<std::string> argv;
  if (std::string zenity = FindProgram("zenity"); !zenity.empty())
    // The text is shown as written: a file name holding '&' or '<' is no markup.
    argv = {zenity, question ? "--question" : "--info", "--no-markup", std::string("--title=") + caption,
            std::string("--text=") + text};
  else if (std::string kdialog = FindProgram("kdialog"); !kdialog.empty())
    argv = {kdialog, "--title", caption, question ? "--yesno" : "--msgbox", text};
  else
    return false;
  std::string out;
  const int status = Run(argv, out);
  // The answer comes from the exit status alone: 0 confirms, and any other value, -1 and
  // kStatusUnknown included, declines; a plain info box always yields kOK.
  if (!question)
    result = kOK;
  else if (type == kMB_OKCANCEL)
    result = status == 0 ? kOK : kCANCEL;
  else
    result = status == 0 ? kYES : kNO;
  return true;
}

} // namespace igraphics
} // namespace iplug
