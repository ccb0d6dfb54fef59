#pragma once

// Runs the built host program as a user would, for the command-line tests.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

struct Result
{
  int code;
  std::string output;
};

// Runs the built program as a user would, with stderr folded into the captured output.
inline Result RunHost(const std::string& args)
{
  const std::string cmd = std::string(VC_PLUGHOST_EXE) + " " + args + " 2>&1";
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

struct Case
{
  std::string args;
  int code;
  std::string message;
};

/** Each command ends with its code and names the problem in its output. */
inline void ExpectFailures(const std::vector<Case>& cases)
{
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.args);
    const Result r = RunHost(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}
