/*
 * Exercises the plug-in's parameter, start, reset, idle, editor and message hooks through
 * RecordingPlugin, which logs each announced parameter index and raw value before passing it on. A
 * parameter change is delivered either inside an audio-thread scope, where the tests expect it to
 * reach the springs at once, or from another thread, where it waits for the next ProcessBlock
 * call; several tests run a zero-frame block for just that reason. The editor test installs fake
 * GUI objects and counts their callbacks, and the message tests write preset files under gtest's
 * temp directory and read them back.
 */
#include "PluginRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

using namespace iplug;

namespace
{

// Puts the process id in front of the name, so test processes running at the same time with the
// same name do not share a file.
std::string TempPath(const char* name)
{
  return testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name;
}

// Applies a change the way VST3 automation does: on the audio thread, inside the process call.
void AutomateOnAudioThread(RecordingPlugin& plug, int idx, double value)
{
  // The scope puts the plug-in in its audio-thread state for the call, and the sample offset 0
  // marks the change as coming from within a block rather than the -1 used for changes from
  // another thread.
  IPlugProcessor::AudioThreadScope scope(plug);
  plug.GetParam(idx)->Set(value);
  static_cast<IPluginBase&>(plug).OnParamChange(idx, kHost, 0);
}

// The same change outside any audio-thread scope and with sample offset -1; the first test expects
// the springs to see it only once the next block starts.
void SetFromHostThread(RecordingPlugin& plug, int idx, double value)
{
  plug.GetParam(idx)->Set(value);
  static_cast<IPluginBase&>(plug).OnParamChange(idx, kHost, -1);
}

} // namespace

// Checks that each parameter stores its raw value in the cache and changes only its own field on
// the springs, the spring count or the mix, by both delivery paths.
TEST(OnParamChange, EachParameterReachesCacheCountMixAndSprings)
{
  // Expected results per case: kTime 100 gives times 100, 80 and 90 because the three springs
  // scale the value by 1.0, 0.8 and 0.9; Decay 50 and Density 25 arrive as 0.5 and 0.25; springs
  // value 2 means 3 springs; Dry/Wet 30 becomes mix 0.3.
  struct Case
  {
    int idx;
    double value;
    double time[3], resonance, brightness, decay, density;
    int count;
    double mix;
  } cases[] = {
      {kSpringsNumber, 2, {56, 56, 56}, 180, 4200, 1.0, 0.5, 3, 1.0},
      {kTime, 100, {100, 80, 90}, 180, 4200, 1.0, 0.5, 1, 1.0},
      {kResonance, 300, {56, 56, 56}, 300, 4200, 1.0, 0.5, 1, 1.0},
      {kBrightness, 3000, {56, 56, 56}, 180, 3000, 1.0, 0.5, 1, 1.0},
      {kDecay, 50, {56, 56, 56}, 180, 4200, 0.5, 0.5, 1, 1.0},
      {kDensity, 25, {56, 56, 56}, 180, 4200, 1.0, 0.25, 1, 1.0},
      {kDryWet, 30, {56, 56, 56}, 180, 4200, 1.0, 0.5, 1, 0.3},
  };
  for (bool onAudioThread : {true, false})
  {
    for (const auto& c : cases)
    {
      SCOPED_TRACE(testing::Message()
                   << "param " << c.idx << (onAudioThread ? " on the audio thread" : " elsewhere"));
      RecordingPlugin plug;
      plug.Start(44100, 64, 2);
      // A zero-frame block applies the values Start announced, so the resets below are not
      // overwritten by them later.
      plug.ProcessBlock(nullptr, nullptr, 0);
      // Back to the springs' own settings, to see exactly what one change does.
      for (auto& spring : plug.mSprings)
      {
        spring.mTime = 56;
        spring.mResonance = 180;
        spring.mBrightness = 4200;
        spring.mDecay = 1.0;
        spring.mDensity = 0.5;
      }
      // Count 1 and mix 1.0 differ from what the springs-number and Dry/Wet cases expect, so only
      // a real change passes those cases.
      plug.mNumSprings = 1;
      plug.mParamCache[7] = 1.0;

      if (onAudioThread)
        AutomateOnAudioThread(plug, c.idx, c.value);
      else
      {
        SetFromHostThread(plug, c.idx, c.value);
        // Nothing reaches a spring until the next block starts.
        EXPECT_EQ(plug.mSprings[0].mTime, 56);
        EXPECT_EQ(plug.mSprings[0].mDecay, 1.0);
        plug.ProcessBlock(nullptr, nullptr, 0);
      }
      // The cache keeps the raw value, for example 50 for Decay, while the spring gets 0.5.
      EXPECT_EQ(plug.mParamCache[static_cast<size_t>(c.idx)].load(), c.value);
      for (int s = 0; s < 3; ++s)
      {
        const Spring& spring = plug.mSprings[static_cast<size_t>(s)];
        EXPECT_DOUBLE_EQ(spring.mTime, c.time[s]);
        EXPECT_EQ(spring.mResonance, c.resonance);
        EXPECT_EQ(spring.mBrightness, c.brightness);
        EXPECT_EQ(spring.mDecay, c.decay);
        EXPECT_EQ(spring.mDensity, c.density);
      }
      EXPECT_EQ(plug.mNumSprings.load(), c.count);
      // Cache slot 7, one past the last parameter index, holds the mix as a fraction.
      EXPECT_DOUBLE_EQ(plug.mParamCache[7].load(), c.mix);
    }
  }
}

TEST(OnParamChange, RecalculatesTheSpringsItChangesExceptForDecay)
{
  // A spring's first recalculation switches its lines' saturation off: that shows whether it ran.
  struct Case
  {
    int idx;
    double value;
    bool recalculated;
  } cases[] = {{kSpringsNumber, 2, false}, {kTime, 100, true},  {kResonance, 60, true},
               {kBrightness, 5000, true},  {kDecay, 50, false}, {kDensity, 10, true},
               {kDryWet, 10, false}};
  // Springs number, Decay and Dry/Wet must leave saturation on, while the other parameters switch
  // it off on all three springs.
  for (const auto& c : cases)
  {
    RecordingPlugin plug;
    AutomateOnAudioThread(plug, c.idx, c.value);
    for (const auto& spring : plug.mSprings)
      EXPECT_EQ(spring.LineA().mSaturate, !c.recalculated) << "param " << c.idx;
  }
  // The time change must also reach each spring's third line: 100 ms scaled by 1.0, 0.8 and 0.9.
  RecordingPlugin plug;
  AutomateOnAudioThread(plug, kTime, 100);
  const double expectedMs[] = {100, 80, 90};
  for (int s = 0; s < 3; ++s)
    EXPECT_DOUBLE_EQ(plug.mSprings[static_cast<size_t>(s)].LineC().DelayMs(), expectedMs[s]);
}

// Calls the plug-in's own handler, not the recording override; -1 and 7 lie outside the seven
// parameters and must leave every cache slot at zero.
TEST(OnParamChange, OutOfRangeIndicesAndValuesAreHarmless)
{
  RecordingPlugin plug;
  plug.VelmoraCoilwave::OnParamChange(-1);
  plug.VelmoraCoilwave::OnParamChange(7);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(plug.mParamCache[static_cast<size_t>(i)].load(), 0.0);
  // A raw value outside the list never makes more springs than exist.
  plug.GetParam(kSpringsNumber)->Set(9);
  plug.VelmoraCoilwave::OnParamChange(kSpringsNumber);
  EXPECT_EQ(plug.mNumSprings.load(), 3);
  plug.GetParam(kSpringsNumber)->Set(-4);
  plug.VelmoraCoilwave::OnParamChange(kSpringsNumber);
  EXPECT_EQ(plug.mNumSprings.load(), 1);
}

// Start must announce all seven parameters in index order; the defaults give springs value 1, so 2
// springs, and time 56 scaled to 56, 44.8 and 50.4, with Decay and Density at 100 percent, hence
// 1.0.
TEST(InstanceStart, AnnouncingTheDefaultsSetsUpTwoSpringsAtThirtyPercent)
{
  RecordingPlugin plug;
  plug.Start(44100, 512, 2);
  ASSERT_EQ(plug.announced.size(), 7u);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(plug.announced[static_cast<size_t>(i)].first, i);
  plug.ProcessBlock(nullptr, nullptr, 0);
  EXPECT_EQ(plug.mNumSprings.load(), 2);
  EXPECT_DOUBLE_EQ(plug.mParamCache[7].load(), 0.3);
  const double times[] = {56, 44.8, 50.4};
  for (int s = 0; s < 3; ++s)
  {
    const Spring& spring = plug.mSprings[static_cast<size_t>(s)];
    EXPECT_DOUBLE_EQ(spring.mTime, times[s]);
    EXPECT_EQ(spring.mResonance, 150);
    EXPECT_EQ(spring.mBrightness, 4000);
    EXPECT_EQ(spring.mDecay, 1.0);
    EXPECT_EQ(spring.mDensity, 1.0);
  }
}

// The rate is truncated, not rounded: 44100.9 gives 44100 for the plug-in and each spring; the
// empty host name is included as a case too.
TEST(OnReset, TruncatedRateForEverySpringAndTheFullTailForEveryHost)
{
  struct Case
  {
    double rate;
    const char* host;
    int expectedRate;
  } cases[] = {
      {44100.9, "Reaper", 44100},
      {48000, "Logic Pro", 48000},
      {96000, "", 96000},
  };
  for (const auto& c : cases)
  {
    RecordingPlugin plug;
    // The tail is zeroed first so that the expected value can only come from the reset.
    plug.SetTailSize(0);
    plug.Start(c.rate, 256, 2, c.host);
    EXPECT_EQ(plug.mSampleRate, c.expectedRate);
    for (const auto& spring : plug.mSprings)
      EXPECT_EQ(spring.mSampleRate, c.expectedRate);
    // The reverb's tail is reported to every host, so none stops processing when the input ends.
    EXPECT_EQ(plug.GetTailSize(), 0xFFFFFF) << c.host;
  }
}

TEST(OnIdleAndEditor, NothingWithoutAnEditorAndMainGUIReleasedOnClose)
{
  // Statics, so that the capture-less callbacks can reach them; alive counts GUIs created minus
  // destroyed.
  static int alive = 0;
  static int updates = 0;
  static double lastLevels[3];
  static int lastSprings = -1;
  auto destroy = [](MainGUI*) { --alive; };
  auto update = [](MainGUI&, double* levels, int springsValue)
  {
    ++updates;
    std::copy(levels, levels + 3, lastLevels);
    lastSprings = springsValue;
  };
  static int dummy;
  // Both fakes point at an int and are only handed to the plug-in, never used by the test itself.
  auto* fakeGUI = reinterpret_cast<MainGUI*>(&dummy);
  auto* fakeSurface = reinterpret_cast<igraphics::IGraphics*>(&dummy);

  RecordingPlugin plug;
  // With no surface and no MainGUI, idle and close must do nothing.
  plug.OnIdleTick();
  plug.OnUIClose();
  EXPECT_EQ(updates, 0);

  // Three open and close rounds: each close must destroy the MainGUI exactly once and leave the
  // holder empty.
  for (int round = 0; round < 3; ++round)
  {
    plug.SetUI(fakeSurface, nullptr);
    ++alive;
    plug.mMainGUI.Reset(fakeGUI, destroy, update);
    plug.OnUIOpen();
    plug.mPeaks[0] = 0.25;
    plug.mPeaks[2] = 0.5;
    plug.mParamCache[kSpringsNumber] = 2.0;
    plug.OnIdleTick();
    EXPECT_EQ(updates, round + 1);
    EXPECT_EQ(lastLevels[0], 0.25);
    EXPECT_EQ(lastLevels[2], 0.5);
    // The GUI receives the raw springs value 2, not the spring count.
    EXPECT_EQ(lastSprings, 2);
    plug.OnUIClose();
    plug.SetUI(nullptr, nullptr);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(plug.mMainGUI);
    plug.OnIdleTick(); // between editors: nothing
    plug.OnUIClose();
    EXPECT_EQ(updates, round + 1);
  }
  // A surface without a MainGUI yet: nothing.
  plug.SetUI(fakeSurface, nullptr);
  plug.OnIdleTick();
  // Still one update per round, none from the surface alone.
  EXPECT_EQ(updates, 3);
  plug.SetUI(nullptr, nullptr);
}

// Saving writes an 84-byte file, and loading it into a fresh instance must announce all seven
// values and reach the sound: springs value 2 gives 3 springs, time 90 gives 72 on spring 2,
// Dry/Wet 75 gives a mix near 0.75.
TEST(OnMessage, SaveAndLoadPresetFilesAndIgnoreOtherTags)
{
  const std::string path = TempPath("hooks.fxp");
  RecordingPlugin writer;
  writer.Start(44100, 64, 2);
  writer.GetParam(kSpringsNumber)->Set(2);
  writer.GetParam(kTime)->Set(90);
  writer.GetParam(kDryWet)->Set(75);
  // The size passed includes the terminating zero.
  EXPECT_TRUE(writer.OnMessage(kMsgTagSavePreset, 0, static_cast<int>(path.size() + 1), path.c_str()));

  std::ifstream file(path, std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<int>(file.tellg()), 84);

  // Loading into a fresh instance: knobs and sound alike follow the file.
  RecordingPlugin reader;
  reader.Start(44100, 64, 2);
  // Cleared so that only the load's announcements are counted.
  reader.announced.clear();
  EXPECT_TRUE(reader.OnMessage(kMsgTagLoadPreset, 0, static_cast<int>(path.size() + 1), path.c_str()));
  ASSERT_EQ(reader.announced.size(), 7u);
  EXPECT_EQ(reader.announced[1], std::make_pair(1, 90.0));
  reader.ProcessBlock(nullptr, nullptr, 0);
  EXPECT_EQ(reader.mNumSprings.load(), 3);
  EXPECT_EQ(reader.mSprings[1].mTime, 72);
  EXPECT_NEAR(reader.mParamCache[7].load(), 0.75, 1e-6);
  // Loading a file leaves the name of preset slot 0 empty.
  EXPECT_EQ(reader.GetPresetName(0), "");

  // Other tags, missing paths and refused files: nothing happens, the answer is still true.
  reader.announced.clear();
  const uint8_t flag = 1;
  EXPECT_TRUE(reader.OnMessage(kMsgTagSendToGroup, 3, 1, &flag));
  EXPECT_TRUE(reader.OnMessage(kMsgTagSendToAll, -1, 1, &flag));
  EXPECT_TRUE(reader.OnMessage(kMsgTagLoadPreset, 0, 0, nullptr));
  EXPECT_TRUE(reader.OnMessage(kMsgTagSavePreset, 0, 0, nullptr));
  EXPECT_TRUE(reader.OnMessage(12345, 0, 0, nullptr));
  const std::string missing = TempPath("missing.fxp");
  EXPECT_TRUE(reader.OnMessage(kMsgTagLoadPreset, 0, static_cast<int>(missing.size() + 1), missing.c_str()));
  EXPECT_TRUE(reader.announced.empty());

  // A path without its zero is read only as far as the data goes.
  const std::string unterminated = path + "XYZ";
  EXPECT_TRUE(reader.OnMessage(kMsgTagLoadPreset, 0, static_cast<int>(path.size()), unterminated.c_str()));
  // Seven announcements show the path was cut at the given size, since the path with XYZ appended
  // names no file.
  EXPECT_EQ(reader.announced.size(), 7u);
  std::remove(path.c_str());
}

// Each case changes one four-byte word of a valid preset file, at offset 16 or at offset 8, and
// expects the load to announce nothing, keep Time at 33 and create no preset in slot 0.
TEST(OnMessage, ForeignAndChunkFormFilesChangeNothing)
{
  RecordingPlugin writer;
  std::vector<uint8_t> bytes = writer.MakeFXPData();
  struct Case
  {
    const char* what;
    size_t offset;
    const char* word;
  } cases[] = {{"another plug-in", 16, "abcd"}, {"chunk form", 8, "FPCh"}};
  for (const auto& c : cases)
  {
    std::vector<uint8_t> patched = bytes;
    // Offsets are counted from the start of the file data.
    std::copy(c.word, c.word + 4, patched.begin() + static_cast<long>(c.offset));
    const std::string path = TempPath("foreign.fxp");
    {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(patched.data()), static_cast<std::streamsize>(patched.size()));
    }
    RecordingPlugin reader;
    reader.GetParam(kTime)->Set(33);
    EXPECT_TRUE(reader.OnMessage(kMsgTagLoadPreset, 0, static_cast<int>(path.size() + 1), path.c_str()));
    EXPECT_TRUE(reader.announced.empty()) << c.what;
    EXPECT_EQ(reader.GetParam(kTime)->Value(), 33) << c.what;
    EXPECT_FALSE(reader.GetPresetInitialized(0)) << c.what;
    std::remove(path.c_str());
  }
}
