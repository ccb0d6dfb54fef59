// Audio through the built bundle equals the plug-in class run directly on the test format base.
#include "../../support/NonFiniteBlock.h"
#include "../../support/ProcessRenders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

using namespace Steinberg;

using vctest::Change;
using vctest::OnFreshThread;
using vctest::Render;

namespace
{
// Each Setting from MonoStereo32And64 renders the same changes twice: Bundle through the built
// bundle and Direct on the plug-in class.
class BundleProcess : public ::testing::TestWithParam<vctest::Setting>
{
protected:
  Render Bundle(const std::vector<Change>& changes)
  {
    return vctest::RenderBundleAs(VC_VST3_BUNDLE, GetParam(), changes);
  }
  Render Direct(const std::vector<Change>& changes) { return vctest::RenderDirectAs(GetParam(), changes); }
};

// The default render block length, used to slice a render into blocks.
constexpr int kBlock = vctest::RenderSetup{}.block;
} // namespace

TEST_P(BundleProcess, EqualsProcessBlockCalledDirectly)
{
  const auto bundle = Bundle({});
  const auto direct = Direct({});
  ASSERT_EQ(bundle.size(), direct.size());
  for (size_t c = 0; c < bundle.size(); ++c)
  {
    // Nonzero energy keeps two silent renders from passing the equality check.
    EXPECT_GT(vctest::Energy(bundle[c]), 0.0);
    // Samples must be bit-identical; no tolerance is allowed.
    EXPECT_EQ(bundle[c], direct[c]) << "channel " << c;
  }
}

TEST_P(BundleProcess, AutomationReachesTheSpringsWithinItsBlock)
{
  // Three springs and a long time from block 4, wetter from block 7.
  const std::vector<Change> changes = {{0, 1.0, 4}, {1, 1.0, 4}, {6, 0.9, 7}};
  const auto automated = Bundle(changes);
  const auto direct = Direct(changes);
  const auto plain = Bundle({});
  for (size_t c = 0; c < automated.size(); ++c)
  {
    EXPECT_EQ(automated[c], direct[c]);
    // Before the change nothing differs; the block that carries it already sounds different.
    const auto at = [&](const std::vector<double>& x, int block)
    { return std::vector<double>(x.begin() + block * kBlock, x.begin() + (block + 1) * kBlock); };
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(at(automated[c], b), at(plain[c], b)) << "block " << b;
    // Block 4 already differs, so a change takes effect within the block that carries it.
    EXPECT_NE(at(automated[c], 4), at(plain[c], 4));
  }
}

INSTANTIATE_TEST_SUITE_P(MonoStereo32And64, BundleProcess, vctest::MonoStereo32And64(), vctest::SettingName);

TEST(BundleRates, EveryRateAHostMayTryProcessesToFiniteOutput)
{
  vchost::Vst3Module module(VC_VST3_BUNDLE);
  vchost::Vst3Plugin plugin(module, module.FindEffectClass());
  // The rates include non-integer values and extremes far below and above common ones. Each pass
  // restarts with an 8192-frame maximum.
  for (double rate : {1234.5678, 12345.678, 22050.0, 44100.9, 96000.0, 123456.78, 384000.0, 1234567.8})
  {
    SCOPED_TRACE(rate);
    plugin.Start(rate, 8192, false);
    std::vector<float> l(8192, 0.0f);
    std::vector<float> r(8192, 0.0f);
    // A single impulse on each input at frame 0.
    l[0] = r[0] = 1.0f;
    std::vector<float> ol(8192);
    std::vector<float> orr(8192);
    float* in[] = {l.data(), r.data()};
    float* out[] = {ol.data(), orr.data()};
    // Blocks of 64, the 8192 maximum, and 1 frame.
    for (int frames : {64, 8192, 1})
      ASSERT_EQ(plugin.Process(in, out, frames), kResultOk);
    for (float x : ol)
      ASSERT_TRUE(std::isfinite(x));
    plugin.Stop();
  }
}

TEST(BundleProcessEdges, NaNAndInfInputNeverReachTheOutputBypassedOrNot)
{
  vchost::Vst3Module module(VC_VST3_BUNDLE);
  vchost::Vst3Plugin plugin(module, module.FindEffectClass());
  // through starts the output as a copy of the input and processes 256 frames, then returns
  // whether both channels are finite. T is taken from the element type, so one lambda serves float
  // and double.
  const auto through = [&](auto in)
  {
    auto out = in;
    using T = std::remove_reference_t<decltype(in[0][0])>;
    T* ins[] = {in[0].data(), in[1].data()};
    T* outs[] = {out[0].data(), out[1].data()};
    EXPECT_EQ(plugin.Process(ins, outs, 256), kResultOk);
    return vctest::AllFinite(out, 2);
  };
  for (bool dbl : {false, true})
  {
    plugin.Start(48000.0, 256, dbl);
    // Fully wet, mixed, dry, then bypassed (parameter 7).
    for (const auto& [id, value] :
         std::vector<std::pair<Vst::ParamID, double>>{{6, 1.0}, {6, 0.3}, {6, 0.0}, {7, 1.0}})
    {
      SCOPED_TRACE(testing::Message() << (dbl ? "64" : "32") << "-bit, parameter " << id << " at " << value);
      // The change is queued for the next Process call, so it is in force for that block.
      plugin.NextChanges().Add(id, 0, value);
      EXPECT_TRUE(dbl ? through(vctest::NonFiniteBlock<double>(256))
                      : through(vctest::NonFiniteBlock<float>(256)));
    }
    plugin.NextChanges().Add(7, 0, 0.0);
    plugin.Stop();
  }
}

TEST(BundleAutomation, RandomValuesEveryBlockKeepTheOutputFiniteAndBounded)
{
  // As a validator tries a plug-in: one instance over passes at several rates, blocks of 64 to 1024
  // frames, and in each block every parameter a random value. The input is noise at -6 dBFS peak; a
  // spring's static response to it peaks below 1, so three springs mixed wet stay well below the bound.
  constexpr double kBound = 2.0;
  vchost::Vst3Module module(VC_VST3_BUNDLE);
  vchost::Vst3Plugin plugin(module, module.FindEffectClass());
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (double rate : {44100.0, 48000.0, 96000.0})
  {
    SCOPED_TRACE(rate);
    plugin.Start(rate, 1024, false);
    // The blocks run on a new thread, not on the one that called Start.
    OnFreshThread(
        [&]
        {
          std::vector<float> in[2], out[2];
          for (int c = 0; c < 2; ++c)
          {
            in[c].resize(1024);
            out[c].resize(1024);
          }
          double peak = 0.0;
          // done counts frames until eight seconds at the current rate, e.g. 352800 at 44.1 kHz.
          for (long done = 0; done < static_cast<long>(8 * rate);)
          {
            // unit(gen) is below 1, so frames runs from 64 to 64 + 960 = 1024, the maximum passed
            // to Start.
            const int frames = 64 + static_cast<int>(unit(gen) * 961);
            for (Vst::ParamID id = 0; id < 7; ++id)
              plugin.NextChanges().Add(id, 0, unit(gen));
            for (int c = 0; c < 2; ++c)
              for (int i = 0; i < frames; ++i)
                in[c][i] = static_cast<float>(unit(gen) - 0.5);
            float* ins[] = {in[0].data(), in[1].data()};
            float* outs[] = {out[0].data(), out[1].data()};
            ASSERT_EQ(plugin.Process(ins, outs, frames), kResultOk);
            for (int c = 0; c < 2; ++c)
              for (int i = 0; i < frames; ++i)
              {
                // A failing ASSERT here leaves the lambda only. The pass still ends with Stop.
                ASSERT_TRUE(std::isfinite(out[c][i])) << "after " << done + i << " frames";
                peak = std::max(peak, std::abs(static_cast<double>(out[c][i])));
              }
            done += frames;
          }
          EXPECT_LE(peak, kBound);
        });
    plugin.Stop();
  }
}
