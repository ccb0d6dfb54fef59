#pragma once

// Runs the built host program as a user would, for the command-line tests.
#include "../../support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Result = vctest::ProgramResult;

// Runs the built program as a user would, with stderr folded into the captured output.
inline Result RunHost(const std::string& args)
{
  return vctest::RunProgram(VC_PLUGHOST_EXE, args);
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
