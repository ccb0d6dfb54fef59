/*
 * Runs the springrender program as a child process in a fresh scratch folder per test and checks
 * what it leaves behind. A normal run must write three stereo WAV files, one per spring count, at
 * the rate given. Help must succeed, and bad arguments must fail with a clear message and an exit
 * code while writing no folder. A run stopped by a file size limit must keep an existing file as
 * it was and leave nothing else.
 */
#include "../../support/ChildProgram.h"
#include "../../support/ScratchFolder.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
vctest::ChildProgram::Result RunSpringRender(const std::vector<std::string>& args)
{
  // The executable path comes from VC_SPRINGRENDER_EXE; the result carries the exit code and the
  // captured output the assertions search.
  return vctest::ChildProgram{}.Run(VC_SPRINGRENDER_EXE, args);
}

class SpringRenderProgram : public ::testing::Test
{
protected:
  vctest::ScratchFolder scratch{"vc-springrender"};
  // Declared after scratch so it is initialised after it, since members initialise in declaration
  // order; swapped, Path() would be read from an unbuilt folder.
  const fs::path dir = scratch.Path();
};
} // namespace

TEST_F(SpringRenderProgram, WritesOneFilePerSpringCountAtTheRateGiven)
{
  const auto r = RunSpringRender({(dir / "out").string(), "8000"});
  ASSERT_EQ(r.code, 0) << r.output;
  for (const char* name : {"springs-1.wav", "springs-2.wav", "springs-3.wav"})
  {
    const vchost::WavFile w = vchost::WavFile::Read((dir / "out" / name).string());
    EXPECT_EQ(w.sampleRate, 8000);
    EXPECT_EQ(w.channels.size(), 2u);
    // Each file holds six seconds: at 8000 Hz that is 6 × 8000 = 48000 frames of two channels.
    EXPECT_EQ(w.Frames(), 6u * 8000u);
  }
}

TEST_F(SpringRenderProgram, HelpSucceedsAndBadArgumentsFailClearlyAndWriteNothing)
{
  const auto help = RunSpringRender({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("usage: springrender [output-folder [sample-rate]]"), std::string::npos);
  EXPECT_NE(help.output.find("sample rate"), std::string::npos) << help.output;

  const std::string d = dir.string();
  // A plain file where a folder is asked for, so the program's attempt to make the folder there
  // must fail.
  std::ofstream(dir / "file") << "not a folder";
  struct Case
  {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  // Argument errors exit with 2 and folder errors with 1; 1000 Hz falls below the 8000 Hz floor
  // the message states, and a third argument is one too many.
  const Case cases[] = {
      {{d + "/out", "abc"}, 2, "the sample rate is a whole number of Hz from 8000 to 384000, got \"abc\""},
      {{d + "/out", "44.1k"}, 2, "got \"44.1k\""},
      {{d + "/out", "1000"}, 2, "got \"1000\""},
      {{d + "/out", "48000", "x"}, 2, "usage:"},
      {{d + "/file"}, 1, "cannot make the folder " + d + "/file"},
      // A missing parent is not made.
      {{d + "/missing/out", "8000"},
       1,
       "cannot make the folder " + d + "/missing/out: No such file or directory"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const auto r = RunSpringRender(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  // No failing case may leave a folder behind, not even the parent of a missing path.
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(SpringRenderProgram, AFullDiskKeepsTheFilesThatWereThere)
{
  std::ofstream(dir / "springs-1.wav") << "yesterday's render";
  vctest::ChildProgram fullDisk;
  // Caps each file the child writes at 4096 bytes, far below a six second stereo render, so
  // writing the first file fails.
  fullDisk.fileSizeLimit = 4096;
  const auto r = fullDisk.Run(VC_SPRINGRENDER_EXE, {dir.string(), "8000"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("cannot write " + (dir / "springs-1.wav").string() + ": File too large"),
            std::string::npos)
      << r.output;
  std::ifstream in(dir / "springs-1.wav");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "yesterday's render");
  // Only the old file may remain: no partial or extra file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}
