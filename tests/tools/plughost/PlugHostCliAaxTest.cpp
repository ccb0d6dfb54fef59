// plughost aax on the built module, as a user runs it.
#include "RunHost.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(PlugHostCliAax, WrongModulesAndOptionsEndWithAClearMessage)
{
  // A path under the temporary directory that the test expects not to exist.
  const std::string missing = (fs::temp_directory_path() / "no-such.aaxplugin").string();
  // Without the real module only the missing-argument, missing-file and wrong-library cases can
  // run.
  std::vector<Case> cases = {
      {"aax", 2, "aax needs a module"},
      {"aax " + missing, 1, "no AAX module at " + missing},
      {"aax " + std::string(VC_NOT_A_PLUGIN_SO), 1, "is not an AAX module: it lacks ACFRegisterPlugin"},
  };
#ifdef VC_AAX_MODULE
  const std::string m = VC_AAX_MODULE;
  // Errors in the form of the command line end with 2, and values the module itself refuses end
  // with 1.
  cases.push_back({"aax " + m + " -c 3", 2, "channels must be 1 or 2"});
  cases.push_back({"aax " + m + " -b 0", 2, "block size must be 1 to 1048576"});
  cases.push_back({"aax " + m + " -r fast", 2, "option -r needs a number"});
  cases.push_back({"aax " + m + " Foo=1", 1, "unknown parameter \"Foo\""});
  cases.push_back({"aax " + m + " Time=fast", 1, "does not take the value \"fast\""});
  cases.push_back({"aax " + m + " Time", 2, "a setting is name=value"});
  cases.push_back(
      {"aax " + m + " Time=inf", 1, "does not take the value \"inf\": its range is 30 ms to 100 ms"});
  // Quoted so that a name with a space stays one argument, as in a shell.
  cases.push_back({"aax " + m + " \"Springs Number=2\"", 1, "it takes One, Two or Three"});
#endif
  ExpectFailures(cases);
}

#ifdef VC_AAX_MODULE
TEST(PlugHostCliAax, ShowsTheDescriptionThenDrivesAnInstance)
{
  const fs::path wav = fs::temp_directory_path() / ("plughost-aax-" + std::to_string(::getpid()) + ".wav");
  // One channel, an odd block size of 300 and --calls, which prints the calls the host makes; the
  // settings are given by name, a list entry and a percentage.
  const Result r = RunHost("aax " + std::string(VC_AAX_MODULE) + " -c 1 -b 300 --calls -o " + wav.string() +
                           " \"Springs Number=Three\" Dry/Wet=60");
  ASSERT_EQ(r.code, 0) << r.output;
  for (const char* text : {
           "registration result: 0",
           "package names: \"VelmoraCoilwave\"",
           "manufacturer: \"Velmora\"",
           "package version: 0x00010002 (1.0.2)",
           "failed checks: none",
           "effect \"com.Velmora.aax.VelmoraCoilwave\"",
           "categories: 8 (reverb)",
           "procedures: 0 (create effect parameters), 1 (create GUI)",
           "native plug-in ID: 'IEF1' (0x49454631)",
           "AudioSuite plug-in ID: 'IEA2' (0x49454132)",
           "input stem format: stereo (0x00010002)",
           "node: transport \"Transport\", mask 0x0000FFFF",
           "can bypass: yes",
           "collection.AddEffect(\"com.Velmora.aax.VelmoraCoilwave\", descriptor1) -> 0",
           "instance (create-effect-parameters procedure): 1 channel(s), 48000 Hz, 7 parameters",
           "Springs Number = Three",
           "Dry/Wet = 60 %",
           "editor (create-GUI procedure): 800 x 600",
           "chunk 'oPA5' (0x6F504135)",
           "chunk restored into a new instance: 7 of 7 parameters match, 7 values posted to the host",
       })
    EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;

  // The file is read back and removed before any ASSERT can leave the test early.
  const vchost::WavFile out = vchost::WavFile::Read(wav.string());
  fs::remove(wav);
  ASSERT_EQ(out.channels.size(), 1u);
  // A mono file of 6 x 48000 = 288000 frames.
  EXPECT_EQ(out.Frames(), 6u * 48000u);
  double peak = 0.0;
  for (double x : out.channels[0])
  {
    ASSERT_TRUE(std::isfinite(x));
    // Every sample must be finite; the peak then shows the render is neither silent (above 0.01)
    // nor blown up (below 4.0).
    peak = std::max(peak, std::fabs(x));
  }
  EXPECT_GT(peak, 0.01);
  EXPECT_LT(peak, 4.0);
}
#endif

#ifdef VC_AAX_MODULE
TEST(PlugHostCliAax, AnOutputThatCannotBeWrittenFailsBeforeTheRenderOnALineOfItsOwn)
{
  // /dev/full is a character device, which the host refuses as an output before it starts
  // rendering.
  const Result r = RunHost("aax " + std::string(VC_AAX_MODULE) + " -o /dev/full");
  EXPECT_EQ(r.code, 1);
  // The leading newline checks that the error starts on a line of its own rather than after some
  // earlier text on the same line.
  EXPECT_NE(r.output.find("\nplughost: error: /dev/full is not a regular file\n"), std::string::npos)
      << r.output;
  // No "rendered" in the output shows the check came before the render.
  EXPECT_EQ(r.output.find("rendered"), std::string::npos) << r.output;
}

#ifdef VC_VST3_BUNDLE
TEST(PlugHostCliAax, TheInstanceIsHandedEveryValueAndRendersRepeatExactly)
{
  const std::string base =
      (fs::temp_directory_path() / ("plughost-aax-values-" + std::to_string(::getpid()))).string();
  const std::string m = VC_AAX_MODULE;
  // Render a leaves every parameter at its default except Time, and the listing shows which values
  // were given and which were defaults.
  const Result defaults = RunHost("aax " + m + " -o " + base + "-a.wav Time=90");
  ASSERT_EQ(defaults.code, 0) << defaults.output;
  for (const char* text : {"7 parameters, each value handed to it:", "[0] Springs Number = Two  (default;",
                           "[1] Time = 90 ms  (given;", "[6] Dry/Wet = 30 %  (default;"})
    EXPECT_NE(defaults.output.find(text), std::string::npos) << text << "\n" << defaults.output;
  // The defaults given one by one are what the instance ran with.
  const Result given = RunHost("aax " + m + " -o " + base +
                               "-b.wav \"Springs Number=Two\" Time=90 Resonance=150 "
                               "Brightness=4000 Decay=100 Density=100 Dry/Wet=30");
  ASSERT_EQ(given.code, 0) << given.output;
  // The same values through the VST3 bundle: the same samples, so the AAX render repeats as that one does
  // (its noise no longer seeded from the clock).
  const Result vst3 = RunHost("render " + std::string(VC_VST3_BUNDLE) + " -o " + base + "-c.wav Time=90");
  ASSERT_EQ(vst3.code, 0) << vst3.output;
  // Both b and c must match a; compare reports identical files with exit code 0.
  for (const char* other : {"-b.wav", "-c.wav"})
  {
    const Result same = RunHost("compare " + base + "-a.wav " + base + other);
    EXPECT_EQ(same.code, 0) << same.output;
    EXPECT_NE(same.output.find("identical, sample for sample"), std::string::npos) << same.output;
  }
  // Byte for byte: the files carry no time of writing.
  const auto bytes = [](const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Only the two AAX files are compared byte for byte; the VST3 one only by its samples.
  EXPECT_EQ(bytes(base + "-a.wav"), bytes(base + "-b.wav"));
  for (const char* file : {"-a.wav", "-b.wav", "-c.wav"})
    fs::remove(base + file);
}
#endif
#endif
