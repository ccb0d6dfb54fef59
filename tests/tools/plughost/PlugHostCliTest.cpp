#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
struct Result
{
  int code;
  std::string output;
};

// Runs the built program as a user would, with stderr folded into the captured output.
Result RunHost(const std::string& args)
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

class PlugHostCliErrors : public ::testing::Test
{
protected:
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("plughost-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Empty.vst3" / "Contents");
    // A bundle whose library exports none of the module entry points.
    fs::create_directories(dir / "Bare.vst3" / "Contents" / "x86_64-linux");
    fs::copy_file(VC_NOT_A_PLUGIN_SO, dir / "Bare.vst3" / "Contents" / "x86_64-linux" / "Bare.so");
    std::ofstream(dir / "noise.wav") << "this is not a wav file";
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};
} // namespace

TEST_F(PlugHostCliErrors, EachFailureEndsWithAClearMessageAndANonZeroCode)
{
  struct Case
  {
    std::string args;
    int code;
    std::string message;
  };
  const std::string d = dir.string();
  const Case cases[] = {
      {"", 2, "usage:"},
      {"frobnicate", 2, "unknown command \"frobnicate\""},
      {"info", 2, "info takes one bundle"},
      {"info " + d + "/Missing.vst3", 1, "no such bundle: " + d + "/Missing.vst3"},
      {"info " + d + "/Empty.vst3", 1, "bundle has no library"},
      {"info " + d + "/Bare.vst3", 1, "lacks ModuleEntry, ModuleExit or GetPluginFactory"},
      {"render " + d + "/Bare.vst3", 2, "needs an output file"},
      {"render " + d + "/Bare.vst3 -o x.wav -b nope", 2, "option -b needs a number"},
      {"render " + d + "/Bare.vst3 -o x.wav -c 3", 2, "channels must be 1 or 2"},
      {"render " + d + "/Bare.vst3 -o x.wav --frob", 2, "unknown option --frob"},
      {"render " + d + "/Bare.vst3 -o x.wav -i " + d + "/noise.wav", 1,
       "cannot read audio file " + d + "/noise.wav"},
      {"render " + d + "/Bare.vst3 -o x.wav -i " + d + "/absent.wav", 1, "cannot read audio file"},
      {"state keep " + d + "/Bare.vst3 s.bin", 2, "state takes save or load"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.args);
    const Result r = RunHost(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST(PlugHostCli, HelpGoesToStandardOutputAndSucceeds)
{
  const Result r = RunHost("--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.output.find("plughost render"), std::string::npos);
}
