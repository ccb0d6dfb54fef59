#pragma once

// Runs a built program in a child process under conditions a shell cannot set up portably: a small file
// size limit (a full disk), standard error on a terminal, a measure of the memory it took.

#include <array>
#include <csignal>
#include <cstdlib>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vctest
{
struct ChildProgram
{
  /** Above 0: no file may grow beyond this many bytes, and a write that would fails (EFBIG) as on a full
   *  disk; SIGXFSZ is ignored so that the program sees the error instead of being killed. */
  long fileSizeLimit = 0;
  /** Standard output and error on a pseudo-terminal instead of a pipe. */
  bool terminal = false;
  /** Variables set in the child's environment. */
  std::vector<std::pair<std::string, std::string>> environment;

  struct Result
  {
    int code = -1;          // the exit code, -1 when the program did not exit normally
    std::string output;     // standard output and error together
    long peakKilobytes = 0; // the most memory the program held
  };

  Result Run(const std::string& exe, const std::vector<std::string>& args) const
  {
    int readEnd = -1, writeEnd = -1;
    if (terminal)
    {
      if (::openpty(&readEnd, &writeEnd, nullptr, nullptr, nullptr) != 0)
        return {};
    }
    else
    {
      int fds[2];
      if (::pipe(fds) != 0)
        return {};
      readEnd = fds[0];
      writeEnd = fds[1];
    }
    const pid_t pid = ::fork();
    if (pid == 0)
    {
      ::close(readEnd);
      ::dup2(writeEnd, STDOUT_FILENO);
      ::dup2(writeEnd, STDERR_FILENO);
      ::close(writeEnd);
      for (const auto& [name, value] : environment)
        ::setenv(name.c_str(), value.c_str(), 1);
      if (fileSizeLimit > 0)
      {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<char*> argv{const_cast<char*>(exe.c_str())};
      for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(exe.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(writeEnd);
    Result r;
    std::array<char, 4096> buf{};
    for (;;)
    {
      const ssize_t n = ::read(readEnd, buf.data(), buf.size());
      if (n <= 0)
        break; // a terminal reports EIO once the child has closed it
      r.output.append(buf.data(), static_cast<size_t>(n));
    }
    ::close(readEnd);
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid)
    {
      r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      r.peakKilobytes = usage.ru_maxrss;
    }
    return r;
  }
};
} // namespace vctest
