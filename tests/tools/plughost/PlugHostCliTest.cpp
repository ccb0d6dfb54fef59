/*
 * Runs the plughost tool as a user would and checks its exit codes and messages, mostly through
 * RunHost and ExpectFailures. The PlugHostCliRun fixture lays out a folder of broken inputs under
 * the temporary directory, named by the process id: a bundle with no library, one whose library
 * lacks the entry points, one whose factory offers no class, a bare shared object and a file that
 * is no WAV, and TearDown removes it again. Tests that need the real VST3 bundle or VST2 module
 * compile only when their path macros are defined. In the failure cases argument errors end with
 * code 2 and failures at run time with 1.
 */
#include "../../support/ChildProgram.h"
#include "RunHost.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Each test starts with the same broken bundles and files, laid out afresh in SetUp and removed in
// TearDown.
class PlugHostCliRun : public ::testing::Test
{
protected:
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("plughost-cli-" + std::to_string(::getpid()));
    // A bundle with only its Contents folder, for "bundle has no library".
    fs::create_directories(dir / "Empty.vst3" / "Contents");
    // A bundle whose library exports none of the module entry points.
    fs::create_directories(dir / "Bare.vst3" / "Contents" / "x86_64-linux");
    // The library is placed under the x86_64-linux architecture folder of Contents, so the host
    // finds and opens it and only then misses the entry points.
    fs::copy_file(VC_NOT_A_PLUGIN_SO, dir / "Bare.vst3" / "Contents" / "x86_64-linux" / "Bare.so");
    // A bundle whose factory offers no class.
    fs::create_directories(dir / "NoClass.vst3" / "Contents" / "x86_64-linux");
    fs::copy_file(VC_EMPTY_FACTORY_SO, dir / "NoClass.vst3" / "Contents" / "x86_64-linux" / "NoClass.so");
    // A shared object that is no VST2 plug-in.
    fs::copy_file(VC_NOT_A_PLUGIN_SO, dir / "Bare.so");
    // Text in a .wav file, for the readers of audio files and, given as a plug-in path, for the
    // VST2 loader.
    std::ofstream(dir / "noise.wav") << "this is not a wav file";
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};
} // namespace

TEST_F(PlugHostCliRun, EachFailureEndsWithAClearMessageAndANonZeroCode)
{
  const std::string d = dir.string();
  // Codes 2 for a wrong command line and 1 for a plug-in or file that cannot be used; a path not
  // ending in .vst3 is taken as a VST2 module, so noise.wav given to render fails to load as one.
  // --tail 1e12 must be refused by its range, not overflow a sample count.
  ExpectFailures({
      {"", 2, "usage:"},
      {"frobnicate", 2, "unknown command \"frobnicate\""},
      {"info", 2, "info takes one plug-in"},
      {"info " + d + "/Missing.vst3", 1, "no such bundle: " + d + "/Missing.vst3"},
      {"info " + d + "/Empty.vst3", 1, "bundle has no library"},
      {"info " + d + "/Bare.vst3", 1, "lacks ModuleEntry, ModuleExit or GetPluginFactory"},
      {"render " + d + "/Bare.vst3", 2, "needs an output file"},
      {"render " + d + "/Bare.vst3 -o x.wav -b nope", 2, "option -b needs a number"},
      {"render " + d + "/Bare.vst3 -o x.wav -c 3", 2, "channels must be 1 or 2"},
      {"render " + d + "/Bare.vst3 -o x.wav --frob", 2, "unknown option --frob"},
      {"render " + d + "/Bare.vst3 -o x.wav --tail -1", 2, "tail must be 0 to 3600 seconds"},
      {"render " + d + "/Bare.vst3 -o x.wav --tail 1e12", 2, "tail must be 0 to 3600 seconds"},
      {"render " + d + "/Bare.vst3 -o x.wav -i " + d + "/noise.wav", 1,
       "cannot read audio file " + d + "/noise.wav"},
      {"render " + d + "/Bare.vst3 -o x.wav -i " + d + "/absent.wav", 1, "cannot read audio file"},
      {"state keep " + d + "/Bare.vst3 s.bin", 2, "state takes save or load"},
      {"info " + d + "/NoClass.vst3", 1, "the bundle offers no audio effect class"},
      {"render " + d + "/NoClass.vst3 -o " + d + "/x.wav", 1, "the bundle offers no audio effect class"},
      {"editor", 2, "editor needs a plug-in"},
      {"editor " + d + "/Bare.vst3 drag:1,2,3", 2, "drag needs 4 numbers, got \"drag:1,2,3\""},
      {"editor " + d + "/Bare.vst3 click:a,b", 2, "click needs a number, got \"a\""},
      {"editor " + d + "/Missing.vst3 wait:10", 1, "no such bundle: " + d + "/Missing.vst3"},
      // VST2 modules: told from bundles by their path.
      {"info " + d + "/Missing.so", 1, "no such plug-in file: " + d + "/Missing.so"},
      {"info " + d + "/Bare.so", 1, "exports neither VSTPluginMain nor main"},
      {"render " + d + "/noise.wav -o " + d + "/x.wav", 1, "cannot load " + d + "/noise.wav"},
      {"moduleinfo " + d + "/Bare.so", 2, "moduleinfo describes a VST3 bundle"},
      {"moduleinfo", 2, "moduleinfo takes one bundle"},
      {"compare " + d + "/noise.wav", 2, "compare takes two audio files"},
      {"compare " + d + "/noise.wav " + d + "/noise.wav", 1, "cannot read audio file"},
  });
}

TEST(PlugHostCli, HelpGoesToStandardOutputAndSucceeds)
{
  // Help succeeds and names the render command.
  const Result r = RunHost("--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.output.find("plughost render"), std::string::npos);
}

#ifdef VC_VST3_BUNDLE
TEST_F(PlugHostCliRun, TheRealBundleRefusesUnknownSettingsAndStates)
{
  const std::string b = VC_VST3_BUNDLE;
  const std::string d = dir.string();
  // Any text that is not a state the bundle wrote, for the --state case.
  std::ofstream(dir / "bad.state") << "not a state";
  // Unknown names, values outside the range, a setting without "=" and unusable state files, on
  // the real bundle.
  ExpectFailures({
      {"render " + b + " -o " + d + "/x.wav Foo=1", 1, "unknown parameter \"Foo\""},
      {"render " + b + " -o " + d + "/x.wav \"Springs Number=Four\"", 1, "does not take the value \"Four\""},
      {"render " + b + " -o " + d + "/x.wav Time=500", 1,
       "parameter \"Time\" does not take the value \"500\": its range is 30 to 100 ms"},
      {"render " + b + " -o " + d + "/x.wav Time", 2, "a setting is name=value"},
      {"render " + b + " -o " + d + "/x.wav --state " + d + "/bad.state", 1, "refused the state"},
      {"state load " + b + " " + d + "/absent.state", 1, "cannot read state file"},
  });
}

TEST_F(PlugHostCliRun, ValuesOutsideTheRangeOrNotFiniteAndNumbersForListsAreRefused)
{
  const std::string d = dir.string();
  std::vector<Case> cases;
  // The same cases run against every format that was built.
  std::vector<std::string> plugins = {VC_VST3_BUNDLE};
#ifdef VC_VST2_MODULE
  plugins.push_back(VC_VST2_MODULE);
#endif
  for (const std::string& p : plugins)
  {
    // The output path is the same for every case; the check after the loop shows none of them
    // wrote it.
    const std::string render = "render " + p + " -o " + d + "/x.wav ";
    // Not finite, or beyond what a double holds: refused with the range, not held to it.
    for (const char* v : {"inf", "1e400", "1e309", "-inf", "infinity", "1e-400", "nan", "500", "1e308"})
      cases.push_back({render + "Time=" + v, 1,
                       std::string("does not take the value \"") + v + "\": its range is 30 to 100 ms"});
    // Zero lies in Decay's range, so refusing 1e-400 shows it is not rounded to 0 and accepted.
    cases.push_back({render + "Decay=1e-400", 1, "its range is 0 to 100 %"});
    // A list takes its names; a number would pick an entry by its position.
    for (const char* v : {"2", "1", "0", "-1", "2.5"})
      cases.push_back({render + "\"Springs Number=" + v + "\"", 1,
                       std::string("parameter \"Springs Number\" does not take the value \"") + v +
                           "\": it takes One, Two or Three"});
    // An unknown name: the known ones, as info shows them.
    cases.push_back(
        {render + "Tiem=80", 1,
         "unknown parameter \"Tiem\": the parameters are Springs Number, Time (ms), Resonance (Hz), "
         "Brightness (Hz), Decay (%), Density (%)"});
    // The name with a unit other than the one info shows is unknown, not matched on its name
    // alone.
    cases.push_back({render + "\"Time (s)=80\"", 1, "unknown parameter \"Time (s)\""});
  }
  ExpectFailures(cases);
  // No refused setting may leave an output file behind.
  EXPECT_FALSE(fs::exists(dir / "x.wav"));

  // The name info shows, with its unit, and list names in any case.
  for (const std::string& p : plugins)
  {
    SCOPED_TRACE(p);
    // The bundle's state is saved as a .state file, the VST2 module's as an .fxp.
    const std::string file = d + (p == plugins[0] ? "/s.state" : "/s.fxp");
    // "Time (ms)" is the name as info shows it and "three" a list name in lower case; both are
    // accepted and read back in the checks below.
    ASSERT_EQ(RunHost("state save " + p + " " + file + " \"Time (ms)=80\" \"springs number=three\"").code, 0);
    const Result r = RunHost("state load " + p + " " + file);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Time = 80"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Springs Number = Three"), std::string::npos) << r.output;
  }
}

TEST_F(PlugHostCliRun, InfoRenderAndStateWorkOnTheBundle)
{
  const std::string b = VC_VST3_BUNDLE;
  const std::string d = dir.string();
  Result r = RunHost("info " + b);
  EXPECT_EQ(r.code, 0);
  // The class ID, its category, the list names, a name with its unit and the flags of the bypass
  // parameter.
  for (const char* text : {"F2AEE70D00DE4F4E4E6F6C6B6F504135", "Fx|Reverb", "\"One\" \"Two\" \"Three\"",
                           "Dry/Wet (%)", "[automatable,bypass]"})
    EXPECT_NE(r.output.find(text), std::string::npos) << text;

  // Built-in signal, mono, 64-bit, odd block size.
  r = RunHost("render " + b + " -o " + d +
              "/mono.wav -c 1 -r 44100 -b 333 --64 \"Springs Number=Three\" Time=90");
  ASSERT_EQ(r.code, 0) << r.output;
  const auto mono = vchost::WavFile::Read(d + "/mono.wav");
  EXPECT_EQ(mono.channels.size(), 1u);
  EXPECT_EQ(mono.sampleRate, 44100);

  // A stereo file in: its rate and channels out, with two seconds of tail.
  vchost::WavFile in;
  in.sampleRate = 32000;
  in.channels.assign(2, std::vector<double>(3200, 0.0));
  in.channels[0][10] = 0.5;
  in.Write(d + "/in.wav");
  r = RunHost("render " + b + " -i " + d + "/in.wav -o " + d + "/out.wav Dry/Wet=100");
  ASSERT_EQ(r.code, 0) << r.output;
  const auto out = vchost::WavFile::Read(d + "/out.wav");
  EXPECT_EQ(out.sampleRate, 32000);
  EXPECT_EQ(out.channels.size(), 2u);
  // 3200 input frames plus two seconds of tail at 32000 Hz, 64000 frames.
  EXPECT_EQ(out.Frames(), 3200u + 64000u);

  // A long render shows its progress on a terminal, and writes no carriage returns into a log.
  r = RunHost("render " + b + " -o " + d + "/long.wav -c 1 -r 8000 -b 4096 --tail 30");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find('\r'), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("rendering"), std::string::npos) << r.output;
  vctest::ChildProgram onTerminal;
  // As if run on a terminal, where progress is redrawn in place with carriage returns up to 100%.
  onTerminal.terminal = true;
  const auto t = onTerminal.Run(VC_PLUGHOST_EXE, {"render", b, "-o", d + "/long.wav", "-c", "1", "-r", "8000",
                                                  "-b", "4096", "--tail", "30"});
  ASSERT_EQ(t.code, 0) << t.output;
  EXPECT_NE(t.output.find("\rrendering 100%"), std::string::npos) << t.output;

  // A saved state holds the settings given, as loading it and listing the values shows.
  r = RunHost("state save " + b + " " + d + "/s.state Decay=50 \"Springs Number=One\"");
  ASSERT_EQ(r.code, 0) << r.output;
  r = RunHost("state load " + b + " " + d + "/s.state");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Decay = 50"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Springs Number = One"), std::string::npos) << r.output;
}

TEST_F(PlugHostCliRun, StatesThatAreNotTheBundlesAreRefusedAndOneWithoutItsBypassFlagLoads)
{
  const std::string b = VC_VST3_BUNDLE;
  const std::string d = dir.string();
  Result r = RunHost("state save " + b + " " + d + "/good.state Decay=50");
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(dir / "good.state", std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The file holds a 4-byte length, the text and a 4-byte bypass flag, so it must be longer than 8
  // bytes before the substr below.
  ASSERT_GT(good.size(), 8u);
  // The text alone, without the length before it and the flag after it.
  const std::string text = good.substr(4, good.size() - 8);
  const std::string bypassOff(4, '\0');
  const auto write = [&](const std::string& name, const std::string& bytes)
  { std::ofstream(dir / name, std::ios::binary) << bytes; };
  // A length of zero before the real text.
  write("length0.state", std::string(4, '\0') + text + bypassOff);
  // A length of all ones, far beyond the bytes that follow.
  write("lengthFFFFFFFF.state", std::string(4, '\xFF') + text + bypassOff);
  // A length of 10, written low byte first, that matches the ten bytes of text, which are not
  // JSON.
  write("notjson.state", std::string("\x0A\0\0\0", 4) + "not json!!" + bypassOff);
  const std::string others = R"({"params":[{"name":"Gain","value":3.0}]})";
  // Well-formed JSON of 40 bytes, its length in the first byte, but with parameters that are not
  // the bundle's.
  write("others.state",
        std::string(1, static_cast<char>(others.size())) + std::string(3, '\0') + others + bypassOff);
  // Each state is refused both by state load and by render with --state, and none may be reported
  // as loaded.
  for (const char* name : {"length0", "lengthFFFFFFFF", "notjson", "others"})
  {
    SCOPED_TRACE(name);
    const std::string file = d + "/" + name + ".state";
    r = RunHost("state load " + b + " " + file);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("refused the state"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("loaded state"), std::string::npos) << r.output;
    r = RunHost("render " + b + " -o " + d + "/x.wav -c 1 --state " + file);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("refused the state"), std::string::npos) << r.output;
  }

  // The good state without its final 4 bytes, the bypass flag; it must still load, with Bypass
  // off.
  write("nobypass.state", good.substr(0, good.size() - 4));
  r = RunHost("state load " + b + " " + d + "/nobypass.state");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Decay = 50"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Bypass = Off"), std::string::npos) << r.output;
}
#endif

#ifdef VC_VST2_MODULE
TEST_F(PlugHostCliRun, TheRealModuleRefusesUnknownSettingsNumbersOutOfRangeAndForeignStates)
{
  const std::string m = VC_VST2_MODULE;
  const std::string d = dir.string();
  // Any text that is not a VST2 program file.
  std::ofstream(dir / "bad.fxp") << "not a program file";
  // A value with its unit but outside the range, and a negative Decay, are refused by range just
  // as on the bundle.
  ExpectFailures({
      {"render " + m + " -o " + d + "/x.wav Foo=1", 1, "unknown parameter \"Foo\""},
      {"render " + m + " -o " + d + "/x.wav \"Springs Number=Four\"", 1, "does not take the value \"Four\""},
      {"render " + m + " -o " + d + "/x.wav Time=500", 1,
       "parameter \"Time\" does not take the value \"500\": its range is 30 to 100 ms"},
      {"render " + m + " -o " + d + "/x.wav \"Resonance=20 Hz\"", 1, "its range is 50 to 300 Hz"},
      {"render " + m + " -o " + d + "/x.wav Decay=-1", 1, "its range is 0 to 100 %"},
      {"render " + m + " -o " + d + "/x.wav --state " + d + "/bad.fxp", 1, "not a VST2 program file"},
      {"state load " + m + " " + d + "/bad.fxp", 1, "not a VST2 program file"},
  });
  // No refused setting may leave an output file behind.
  EXPECT_FALSE(fs::exists(dir / "x.wav"));
}

TEST_F(PlugHostCliRun, InfoRenderAndStateWorkOnTheModule)
{
  const std::string m = VC_VST2_MODULE;
  const std::string d = dir.string();
  Result r = RunHost("info " + m);
  EXPECT_EQ(r.code, 0) << r.output;
  // The entry point found, the unique ID, flags, VST version, program name, tail length and the
  // parameters with their lists and units.
  for (const char* text :
       {"Format: VST2 (entry VSTPluginMain)", "unique ID: 0x6F504135", "flags: 0x00001019",
        "VST version: 2400", "[0] \"Empty\"", "Tail at 48000 Hz: 16777215 samples",
        "[0] Springs Number  range One .. Three", "\"One\" \"Two\" \"Three\"", "Dry/Wet (%)"})
    EXPECT_NE(r.output.find(text), std::string::npos) << text;

  // Within range, in the parameter's own texts, with or without the unit.
  r = RunHost("render " + m + " -o " + d +
              "/mono.wav -c 1 -r 44100 -b 333 --64 \"Springs Number=Three\" Time=90ms "
              "\"Decay=100 %\"");
  ASSERT_EQ(r.code, 0) << r.output;
  const auto mono = vchost::WavFile::Read(d + "/mono.wav");
  EXPECT_EQ(mono.channels.size(), 1u);
  EXPECT_EQ(mono.sampleRate, 44100);

  // The state of a VST2 plug-in is a program file of its values.
  r = RunHost("state save " + m + " " + d + "/s.fxp Decay=50 \"Springs Number=One\"");
  ASSERT_EQ(r.code, 0) << r.output;
  // The program file of the saved values is always 84 bytes.
  EXPECT_EQ(fs::file_size(dir / "s.fxp"), 84u);
  r = RunHost("state load " + m + " " + d + "/s.fxp");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Decay = 50"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Springs Number = One"), std::string::npos) << r.output;
  // The saved program file is accepted as the starting state of a render.
  r = RunHost("render " + m + " -o " + d + "/stated.wav --state " + d + "/s.fxp");
  EXPECT_EQ(r.code, 0) << r.output;
}

#ifdef VC_VST3_BUNDLE
TEST_F(PlugHostCliRun, BothFormatsRenderTheSameSettingsSampleForSample)
{
  const std::string d = dir.string();
  // VST2 hands values over as 32-bit floats: settings a float holds exactly (whole steps, 0, 25, 50, 75 or
  // 100 %) reach both formats alike.
  const std::string settings[] = {"\"Springs Number=Three\" Time=80 Dry/Wet=50",
                                  "--64 -c 1 -r 44100 -b 100 Decay=25 Resonance=77"};
  for (const std::string& options : settings)
  {
    SCOPED_TRACE(options);
    ASSERT_EQ(RunHost(std::string("render ") + VC_VST2_MODULE + " -o " + d + "/a.wav " + options).code, 0);
    ASSERT_EQ(RunHost(std::string("render ") + VC_VST3_BUNDLE + " -o " + d + "/b.wav " + options).code, 0);
    // Renders repeat exactly, too.
    ASSERT_EQ(RunHost(std::string("render ") + VC_VST2_MODULE + " -o " + d + "/c.wav " + options).code, 0);
    // The VST2 and VST3 renders must be identical sample for sample.
    const Result same = RunHost("compare " + d + "/a.wav " + d + "/b.wav");
    EXPECT_EQ(same.code, 0) << same.output;
    EXPECT_NE(same.output.find("identical, sample for sample"), std::string::npos) << same.output;
    // Two VST2 renders of the same settings are identical as well.
    EXPECT_EQ(RunHost("compare " + d + "/a.wav " + d + "/c.wav").code, 0);
  }
  // A different setting shows.
  ASSERT_EQ(RunHost(std::string("render ") + VC_VST2_MODULE + " -o " + d + "/c.wav Time=81").code, 0);
  const Result differ = RunHost("compare " + d + "/a.wav " + d + "/c.wav");
  // Files that differ end with code 1.
  EXPECT_EQ(differ.code, 1);
  EXPECT_NE(differ.output.find("differ"), std::string::npos) << differ.output;
}

TEST(PlugHostCli, ModuleInfoPrintsTheBundlesFactory)
{
  // The bundle's factory printed as JSON, with its class ID and its sub-category.
  const Result r = RunHost(std::string("moduleinfo ") + VC_VST3_BUNDLE);
  EXPECT_EQ(r.code, 0) << r.output;
  for (const char* text :
       {"\"CID\": \"F2AEE70D00DE4F4E4E6F6C6B6F504135\"", "\"Sub Categories\": [", "\"Reverb\""})
    EXPECT_NE(r.output.find(text), std::string::npos) << text;
}
#endif
#endif
