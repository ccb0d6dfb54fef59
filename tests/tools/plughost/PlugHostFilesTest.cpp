// The files plughost reads and writes, as a user meets them: full disks, devices and folders as targets,
// long renders, files cut short.
#include "../../support/ChildProgram.h"
#include "../../support/ScratchFolder.h"
#include "RunHost.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

#if defined(VC_VST3_BUNDLE) && defined(VC_VST2_MODULE)
namespace
{
std::string Contents(const fs::path& path)
{
  // The whole file as bytes; a file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsCharacterDevice(const char* path)
{
  struct stat st
  {
  };
  // True only for a path that exists and is a character device, as /dev/full is.
  return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

class PlugHostFiles : public ::testing::Test
{
protected:
  // Every test gets an empty folder of its own, removed with everything in it when the test ends.
  vctest::ScratchFolder scratch{"plughost-files"};
  // Declared after scratch, so scratch is made first and its path already exists when dir copies
  // it.
  const fs::path dir = scratch.Path();

  /** The command's arguments with "OUT" replaced by the path given. */
  static std::vector<std::string> With(std::vector<std::string> args, const std::string& out)
  {
    // Each argument that is exactly "OUT" becomes the target; the vector is taken by value, so
    // writers stays unchanged.
    for (std::string& a : args)
      if (a == "OUT")
        a = out;
    return args;
  }

  const std::string bundle = VC_VST3_BUNDLE;
  // Declared before writers, which uses both, so both already hold their paths when writers is
  // built.
  const std::string module = VC_VST2_MODULE;
  // Every command that writes a file, with its target as OUT.
  const std::vector<std::vector<std::string>> writers = {
      {"state", "save", bundle, "OUT", "Decay=40"},
      {"state", "save", module, "OUT", "Decay=40"},
      {"render", bundle, "-o", "OUT", "-c", "1", "-r", "8000"},
      {"render", module, "-o", "OUT", "-c", "1", "-r", "8000"},
      {"moduleinfo", bundle, "-o", "OUT"},
  };
};
} // namespace

TEST_F(PlugHostFiles, ADeviceAsTargetFailsWithTheReasonAndStaysADevice)
{
  for (const auto& args : writers)
  {
    SCOPED_TRACE(args[0] + " " + args[1]);
    // /dev/full as the target of each command that writes a file.
    const auto r = vctest::ChildProgram{}.Run(VC_PLUGHOST_EXE, With(args, "/dev/full"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("/dev/full is not a regular file"), std::string::npos) << r.output;
    // Neither "saved" nor "rendered" may be printed for a write that failed.
    EXPECT_EQ(r.output.find("saved"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("rendered"), std::string::npos) << r.output;
    // The device is still a character device after each command, so no command replaced it with a
    // file.
    EXPECT_TRUE(IsCharacterDevice("/dev/full"));
  }
}

TEST_F(PlugHostFiles, AFullDiskKeepsTheFileThatWasThereAndLeavesNothingBehind)
{
  vctest::ChildProgram fullDisk;
  fullDisk.fileSizeLimit = 64; // below every file these commands write (the smallest, an fxp, is 84 bytes)
  for (const auto& args : writers)
  {
    SCOPED_TRACE(args[0] + " " + args[1]);
    // A target that already exists, with the user's contents, rewritten before each command.
    const fs::path target = dir / "kept";
    std::ofstream(target) << "what the user had";
    const auto r = fullDisk.Run(VC_PLUGHOST_EXE, With(args, target.string()));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("cannot write " + target.string() + ": File too large"), std::string::npos)
        << r.output;
    // The user's file is kept as it was, and it is the only entry in the folder, so nothing else
    // is left behind.
    EXPECT_EQ(Contents(target), "what the user had");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  }
}

TEST_F(PlugHostFiles, ARenderHoldsNoMoreMemoryForALongerFile)
{
  // 450 s at 8 kHz are 3.6 million frames: held in memory as before, input and output alone took 57 MB.
  auto peak = [&](const char* tail)
  {
    const auto r = vctest::ChildProgram{}.Run(
        VC_PLUGHOST_EXE, {"render", bundle, "-o", (dir / "long.wav").string(), "-c", "1", "-r", "8000", "-b",
                          "4096", "--tail", tail, "Springs Number=One"});
    EXPECT_EQ(r.code, 0) << r.output;
    // The peak memory of the child as ChildProgram reports it, in kilobytes.
    return r.peakKilobytes;
  };
  // A render with no tail gives the baseline to compare against.
  const long shortRender = peak("0");
  const long longRender = peak("450");
  // One channel of 4-byte samples: 48000 frames of signal plus 450 s x 8000 = 3600000 frames of
  // tail and an 80-byte header, 14592080 bytes in all.
  EXPECT_EQ(fs::file_size(dir / "long.wav"), 4u * (48000u + 3600000u) + 80u);
  // The 450 s tail may add less than 12 MB (12 x 1024 kB) to the peak memory.
  EXPECT_LT(longRender - shortRender, 12 * 1024) << shortRender << " kB, then " << longRender << " kB";
}

TEST_F(PlugHostFiles, AnOutputThatCannotBeWrittenFailsBeforeAnythingIsRendered)
{
  vctest::ChildProgram onTerminal;
  onTerminal.terminal = true; // where a render shows its progress
  // The parent folder does not exist, so the output cannot be written.
  const fs::path out = dir / "missing" / "x.wav";
  const auto r = onTerminal.Run(
      VC_PLUGHOST_EXE, {"render", bundle, "-o", out.string(), "-c", "1", "-r", "8000", "--tail", "60"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("cannot write " + out.string() + ": No such file or directory"), std::string::npos)
      << r.output;
  // On a terminal a render that had started would print "rendering", so its absence shows the
  // failure came first.
  EXPECT_EQ(r.output.find("rendering"), std::string::npos) << r.output;
  // The missing parent is not made.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(PlugHostFiles, AWavFileCutShortRendersWhatItHoldsWithAWarning)
{
  vchost::WavFile in;
  in.sampleRate = 8000;
  // Two channels of 8000 frames at 0.25, each frame 8 bytes in the file.
  in.channels.assign(2, std::vector<double>(8000, 0.25));
  in.Write((dir / "in.wav").string());
  // Cutting 24000 bytes leaves 5000 of the 8000 frames the header gives.
  fs::resize_file(dir / "in.wav", fs::file_size(dir / "in.wav") - 8 * 3000); // 3000 frames of 8 bytes gone
  const Result r = RunHost("render " + bundle + " -i " + (dir / "in.wav").string() + " -o " +
                           (dir / "out.wav").string() + " --tail 0");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("warning: " + (dir / "in.wav").string() +
                          " is cut short: its header gives 8000 frames, it holds 5000"),
            std::string::npos)
      << r.output;
  // With no tail the output holds just the 5000 frames the input held.
  EXPECT_EQ(vchost::WavFile::Read((dir / "out.wav").string()).Frames(), 5000u);

  // A whole file gets no warning.
  in.Write((dir / "in.wav").string());
  const Result whole = RunHost("render " + bundle + " -i " + (dir / "in.wav").string() + " -o " +
                               (dir / "out.wav").string() + " --tail 0");
  ASSERT_EQ(whole.code, 0) << whole.output;
  EXPECT_EQ(whole.output.find("warning"), std::string::npos) << whole.output;
}

TEST_F(PlugHostFiles, InputsAndStatesThatCannotBeUsedAreNamedClearly)
{
  const std::string d = dir.string();
  vchost::WavFile in;
  in.sampleRate = 8000;
  in.channels.assign(2, std::vector<double>(800, 0.0));
  in.Write(d + "/in.wav");
  // A program file of another plug-in: its ID as four characters.
  ASSERT_EQ(RunHost("state save " + module + " " + d + "/other.fxp").code, 0);
  {
    std::fstream f(dir / "other.fxp", std::ios::in | std::ios::out | std::ios::binary);
    // Bytes 16 to 19 of the program file hold the plug-in's ID, here overwritten with "Frob".
    f.seekp(16);
    f.write("Frob", 4);
  }
  // A -c that differs from the input's channels, a folder given as a state to read or write, and a
  // program file of another ID.
  ExpectFailures({
      {"render " + bundle + " -i " + d + "/in.wav -o " + d + "/x.wav -c 1", 2,
       "-c cannot change the channels of an input file (2)"},
      {"state load " + bundle + " " + d, 1, "cannot read state file " + d + ": it is a folder"},
      {"render " + bundle + " -o " + d + "/x.wav --state " + d, 1, "it is a folder"},
      {"state save " + bundle + " " + d, 1, d + " is not a regular file"},
      {"state load " + module + " " + d + "/other.fxp", 1,
       "belongs to another plug-in (ID 'Frob' (0x46726F62), this one is 'oPA5' (0x6F504135))"},
  });
  // The same rate and channels as the file's are no change.
  EXPECT_EQ(RunHost("render " + bundle + " -i " + d + "/in.wav -o " + d + "/x.wav -c 2 -r 8000").code, 0);
}

TEST_F(PlugHostFiles, AnEditorWithoutAnXServerSaysWhichDisplayItTried)
{
  vctest::ChildProgram noServer;
  // A display number the test expects no X server to answer on.
  noServer.environment = {{"DISPLAY", ":987"}};
  const auto r = noServer.Run(VC_PLUGHOST_EXE, {"editor", bundle});
  EXPECT_EQ(r.code, 1);
  // The message names the DISPLAY value the editor tried.
  EXPECT_NE(r.output.find("cannot reach the X server of DISPLAY=:987"), std::string::npos) << r.output;
}
#endif
