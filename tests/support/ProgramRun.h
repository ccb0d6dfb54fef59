#pragma once

// Runs a built program as a user would and keeps what it printed.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace vctest
{
struct ProgramResult
{
  int code; // the exit code, -1 when the program did not exit normally
  std::string output;
};

/** Runs "exe args" through the shell with stderr folded into the captured output. */
inline ProgramResult RunProgram(const std::string& exe, const std::string& args)
{
  const std::string cmd = exe + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p)
    return {-1, {}};
  std::string out;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
    out.append(buf.data(), n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
} // namespace vctest
