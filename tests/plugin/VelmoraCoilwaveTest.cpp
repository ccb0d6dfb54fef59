/*
 * Checks a freshly built plug-in against fixed expectations: its configuration record and bus
 * layouts, each parameter's range, default, unit and flags, and engine fields left untouched until
 * a host sets anything. Construction fills the parameters but leaves cache, peaks, sample rate and
 * springs alone. The last test repeatedly builds, starts and destroys instances, once through a
 * base pointer.
 */
#include "PluginRig.h"

#include <gtest/gtest.h>

#include <memory>

using namespace iplug;

TEST(VelmoraCoilwave, ConfigurationRecord)
{
  RecordingPlugin plug;
  const Config& c = plug.GetConfig();
  EXPECT_EQ(c.nParams, 7);
  EXPECT_EQ(c.nPresets, 1);
  EXPECT_STREQ(c.channelIOStr, "1-1 2-2");
  EXPECT_STREQ(c.pluginName, "VelmoraCoilwave");
  EXPECT_STREQ(c.productName, "VelmoraCoilwave");
  EXPECT_STREQ(c.mfrName, "Velmora");
  EXPECT_EQ(c.vendorVersion, 0x00010002);
  EXPECT_EQ(plug.GetPluginVersion(true), 10002);
  EXPECT_EQ(c.uniqueID, 0x6F504135);
  EXPECT_EQ(plug.GetUniqueID(), 0x6F504135);
  EXPECT_EQ(c.mfrID, MakeFourCC("Nolk"));
  EXPECT_EQ(c.latency, 0);
  EXPECT_FALSE(c.plugDoesMidiIn || c.plugDoesMidiOut || c.plugDoesMPE || c.plugDoesChunks);
  EXPECT_EQ(c.plugType, kEffect);
  EXPECT_TRUE(c.plugHasUI);
  EXPECT_EQ(c.plugWidth, 800);
  EXPECT_EQ(c.plugHeight, 600);
  EXPECT_EQ(c.plugMinWidth, 400);
  EXPECT_EQ(c.plugMaxWidth, 1600);
  EXPECT_EQ(c.plugMinHeight, 300);
  EXPECT_EQ(c.plugMaxHeight, 1200);
  EXPECT_FALSE(c.plugHostResize);
  EXPECT_STREQ(c.bundleID, "");

  // Exactly two layouts, 1 in 1 out and 2 in 2 out.
  const auto& layouts = plug.GetIOConfigs();
  // ASSERT, not EXPECT: the loop below reads layouts[0] and [1], which would be out of range if
  // fewer were built.
  ASSERT_EQ(layouts.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
  {
    EXPECT_EQ(layouts[i].NBuses(kInput), 1);
    EXPECT_EQ(layouts[i].NBuses(kOutput), 1);
    // Layout i has i + 1 channels on each bus, so mono must come first, then stereo, as in "1-1
    // 2-2".
    EXPECT_EQ(layouts[i].NChansOnBus(kInput, 0), static_cast<int>(i + 1));
    EXPECT_EQ(layouts[i].NChansOnBus(kOutput, 0), static_cast<int>(i + 1));
  }
  EXPECT_EQ(plug.GetLatency(), 0);
}

TEST(VelmoraCoilwave, SevenParametersAtTheirDefaultsWhileTheEngineKeepsItsOwnStart)
{
  RecordingPlugin plug;
  struct Expected
  {
    const char* name;
    EParamType type;
    double def, min, max;
    bool stepped;
    const char* label;
    EParamUnit unit;
  } expected[] = {
      {"Springs Number", kTypeEnum, 1, 0, 2, true, "", kUnitCustom},
      {"Time", kTypeInt, 56, 30, 100, true, "ms", kUnitCustom},
      {"Resonance", kTypeInt, 150, 50, 300, true, "Hz", kUnitCustom},
      {"Brightness", kTypeInt, 4000, 3000, 6000, true, "Hz", kUnitCustom},
      {"Decay", kTypeDouble, 100, 0, 100, false, "%", kUnitPercentage},
      {"Density", kTypeDouble, 100, 0, 100, false, "%", kUnitPercentage},
      {"Dry/Wet", kTypeDouble, 30, 0, 100, false, "%", kUnitPercentage},
  };
  ASSERT_EQ(plug.NParams(), 7);
  // Rows follow parameter index, so row i describes parameter i; checking Value beside GetDefault
  // shows nothing moved a value after construction.
  for (int i = 0; i < 7; ++i)
  {
    const IParam* p = plug.GetParam(i);
    const Expected& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_STREQ(p->GetName(), e.name);
    EXPECT_EQ(p->Type(), e.type);
    EXPECT_EQ(p->Value(), e.def);
    EXPECT_EQ(p->GetDefault(), e.def);
    EXPECT_EQ(p->GetMin(), e.min);
    EXPECT_EQ(p->GetMax(), e.max);
    // Every parameter has step 1, the continuous percentages too; only GetStepped tells them
    // apart.
    EXPECT_EQ(p->GetStep(), 1.0);
    EXPECT_EQ(p->GetStepped(), e.stepped);
    EXPECT_STREQ(p->GetUnitLabel(), e.label);
    EXPECT_EQ(p->Unit(), e.unit);
    EXPECT_EQ(p->GetShape(), IParam::kShapeLinear);
    EXPECT_EQ(p->GetFlags(), 0);
    EXPECT_STREQ(p->GetGroup(), "");
    EXPECT_TRUE(p->GetCanAutomate());
    EXPECT_EQ(p->NDisplayTexts(), i == 0 ? 3 : 0);
  }
  const IParam* springs = plug.GetParam(kSpringsNumber);
  EXPECT_STREQ(springs->GetDisplayText(0), "One");
  EXPECT_STREQ(springs->GetDisplayText(1), "Two");
  EXPECT_STREQ(springs->GetDisplayText(2), "Three");
  // Range 0 to 2, linear: 0 + 0.5 × (2 − 0) = 1, the second text.
  EXPECT_EQ(springs->FromNormalized(0.5), 1) << "a host at 0.5 selects Two";

  // Nothing announced: one spring, fully wet, an empty cache, the springs at their own settings.
  EXPECT_TRUE(plug.announced.empty());
  EXPECT_EQ(plug.mNumSprings.load(), 1);
  // Slot 7 lies past the seven parameter slots and starts at 1.0; slots 0 to 6 stay 0.0 although
  // the parameters hold defaults.
  EXPECT_EQ(plug.mParamCache[7].load(), 1.0);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(plug.mParamCache[static_cast<size_t>(i)].load(), 0.0);
  for (const auto& peak : plug.mPeaks)
    EXPECT_EQ(peak.load(), 0.0);
  EXPECT_EQ(plug.mSampleRate, 0);
  EXPECT_FALSE(plug.mMainGUI);
  // The springs' own values differ from the parameter defaults: resonance 180 against 150, density
  // 0.5 against 100 percent.
  EXPECT_EQ(plug.mSprings[0].mTime, 56);
  EXPECT_EQ(plug.mSprings[2].mResonance, 180);
  EXPECT_EQ(plug.mSprings[1].mDensity, 0.5);
  EXPECT_FALSE(plug.GetPresetInitialized(0));
  // Both editor slots are installed; neither runs before an editor opens.
  EXPECT_TRUE(plug.mMakeGraphicsFunc);
  EXPECT_TRUE(plug.mLayoutFunc);
}

TEST(VelmoraCoilwave, ManyInstancesComeAndGo)
{
  // Each spring owns four rings; under the sanitizer build a leak of any of them fails this test.
  for (int i = 0; i < 20; ++i)
  {
    auto plug = std::make_unique<RecordingPlugin>();
    plug->Start(44100, 256, 2);
  }
  // Deleting through IPlugAPIBase tears down the derived parts only if the destructor is virtual
  // along that chain.
  std::unique_ptr<IPlugAPIBase> viaBase = std::make_unique<RecordingPlugin>();
  viaBase.reset();
  SUCCEED();
}
