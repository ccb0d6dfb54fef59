/*
 * Replaces a file through a hidden temporary file beside it. Open resolves a link, checks the
 * target and creates the temporary file, then the caller writes to it. Commit flushes, syncs and
 * closes it, then renames it over the target. Each failure goes through Fail, whose Discard
 * removes the temporary file, and the destructor does the same.
 */
#include "ReplacingFileWriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcfiles
{

namespace
{

// Gives the parent folder of a path: "a.wav" gives ".", "/a.wav" gives "/", and "out/a.wav" gives
// "out".
std::string Folder(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

ReplacingFileWriter::ReplacingFileWriter(std::string targetPath) : mTarget(std::move(targetPath)) {}

ReplacingFileWriter::~ReplacingFileWriter()
{
  Discard();
}

// Sets the full message to what, plus the system's text when err is non-zero. Sets the short
// reason to the given one, else that system text, else what.
bool ReplacingFileWriter::Fail(const std::string& what, int err, const char* reason)
{
  mError = what + (err != 0 ? std::string(": ") + std::strerror(err) : std::string());
  mReason = reason != nullptr ? reason : err != 0 ? std::strerror(err) : what;
  Discard();
  return false;
}

bool ReplacingFileWriter::Open()
{
  Discard();
  mError.clear();
  mReason.clear();
  if (mTarget.empty())
    return Fail("no file name given", 0, "No file name given");

  // Replace the file a link names, not the link.
  std::string target = mTarget;
  char resolved[PATH_MAX];
  struct stat info
  {
  };
  // When realpath fails, the link's own path is kept and the stat below decides.
  if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::realpath(target.c_str(), resolved))
    target = resolved;

  mode_t mode = 0666;
  bool keepMode = false;
  // ENOENT means a new file, which gets 0666 as masked by the process umask.
  if (::stat(target.c_str(), &info) == 0)
  {
    if (!S_ISREG(info.st_mode))
      return Fail(mTarget + " is not a regular file", 0,
                  S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
    mode = info.st_mode & 07777;
    keepMode = true;
  }
  else if (errno != ENOENT)
    return Fail("cannot write " + mTarget, errno);
  mTarget = target;

  // A hidden name beside the target, so the rename stays within one file system.
  static std::atomic<unsigned> counter{0};
  const std::string folder = Folder(mTarget);
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    // For example, target out/a.wav, process 42 and counter 7 give out/.a.wav.42.7.tmp. The
    // counter keeps threads apart and the process ID keeps processes apart; EEXIST moves on to the
    // next number.
    const std::string candidate = folder + "/." + BaseName(mTarget) + "." + std::to_string(::getpid()) + "." +
                                  std::to_string(counter.fetch_add(1)) + ".tmp";
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
    {
      if (errno == EEXIST)
        continue;
      return Fail("cannot write " + mTarget, errno);
    }
    mTempPath = candidate;
    // open's mode is masked by the umask, so fchmod restores the existing file's bits exactly.
    if (keepMode)
      ::fchmod(fd, mode);
    mFile = ::fdopen(fd, "wb");
    if (mFile == nullptr)
    {
      // errno is saved before close can change it; mTempPath is already set, so Fail's Discard
      // unlinks the created file.
      const int err = errno;
      ::close(fd);
      return Fail("cannot write " + mTarget, err);
    }
    return true;
  }
  return Fail("cannot write " + mTarget + ": no free temporary name", 0, "No free temporary file name");
}

bool ReplacingFileWriter::Commit()
{
  if (mTempPath.empty())
    return Fail("cannot write " + mTarget + ": not open", 0, "Not open");
  if (mFile != nullptr)
  {
    std::FILE* file = mFile;
    // Cleared first so Discard cannot close the stream twice. Each errno is saved right after its
    // own step, and a failed flush skips the sync.
    mFile = nullptr;
    const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
    const int flushErr = errno;
    const bool synced = flushed && ::fsync(::fileno(file)) == 0;
    const int syncErr = errno;
    const bool closed = std::fclose(file) == 0;
    const int closeErr = errno;
    if (!flushed)
      return Fail("cannot write " + mTarget, flushErr);
    if (!synced)
      return Fail("cannot write " + mTarget, syncErr);
    if (!closed)
      return Fail("cannot write " + mTarget, closeErr);
  }
  else
  {
    // Written by a library through the name: sync what it left.
    const int fd = ::open(mTempPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      return Fail("cannot write " + mTarget, errno);
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!synced)
      return Fail("cannot write " + mTarget, err);
  }
  // rename replaces the target in one step, since both paths are in the same folder.
  if (std::rename(mTempPath.c_str(), mTarget.c_str()) != 0)
    return Fail("cannot write " + mTarget, errno);
  // Cleared so the destructor's Discard has nothing left to remove.
  mTempPath.clear();
  return true;
}

void ReplacingFileWriter::Discard() noexcept
{
  if (mFile != nullptr)
  {
    std::fclose(mFile);
    mFile = nullptr;
  }
  if (!mTempPath.empty())
  {
    ::unlink(mTempPath.c_str());
    mTempPath.clear();
  }
}

bool WriteFileReplacing(const std::string& path, const void* data, size_t size, std::string* error,
                        std::string* reason)
{
  ReplacingFileWriter writer(path);
  bool ok = writer.Open();
  // A short write leaves the stream's error flag set, which Commit reports with its reason.
  if (ok && size > 0)
    std::fwrite(data, 1, size, writer.File());
  // With size 0 nothing is written, and Commit leaves the target as an empty file.
  ok = ok && writer.Commit();
  if (!ok && error)
    *error = writer.Error();
  if (!ok && reason)
    *reason = writer.Reason();
  return ok;
}

} // namespace vcfiles
