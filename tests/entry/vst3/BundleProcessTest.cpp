// Audio through the built bundle equals the plug-in class run directly on the test format base.
#include "Vst3Module.h"
#include "Vst3Plugin.h"
#include "plugin/VelmoraCoilwave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kBlocks = 12;

/** An automation point: parameter index, normalised value, the block it arrives with. */
struct Change
{
  int param;
  double normalized;
  int block;
};

std::vector<double> Input(int channel)
{
  std::vector<double> x(kBlock * kBlocks, 0.0);
  for (size_t i = 0; i < x.size(); i += 997)
    x[i] = channel == 0 ? 0.8 : -0.6; // clicks, so the springs ring
  for (size_t i = 0; i < x.size(); ++i)
    x[i] += 0.1 * std::sin(0.01 * static_cast<double>(i) * (channel + 1));
  return x;
}

// Each render runs on a thread of its own: the springs' noise comes from the processing thread's
// generator, which starts from the same seed on every new thread.
template <class Fn>
void OnFreshThread(Fn fn)
{
  std::thread t(fn);
  t.join();
}

/** The class itself: ProcessBlock on 64-bit buffers, host changes applied as the wrapper applies them. */
template <class T>
std::vector<std::vector<double>> RenderDirect(int channels, const std::vector<Change>& changes)
{
  std::vector<std::vector<double>> out(channels, std::vector<double>(kBlock * kBlocks));
  VelmoraCoilwave plugin{iplug::InstanceInfo{}};
  plugin.Start(kRate, kBlock, channels);
  OnFreshThread(
      [&]
      {
        std::vector<std::vector<double>> in(channels);
        for (int c = 0; c < channels; ++c)
        {
          in[c] = Input(c);
          for (double& v : in[c])
            v = static_cast<double>(static_cast<T>(v)); // what a 32-bit host can hand over
        }
        for (int b = 0; b < kBlocks; ++b)
        {
          iplug::IPlugProcessor::AudioThreadScope scope(plugin);
          for (const Change& c : changes)
            if (c.block == b)
              plugin.SetParameterValueFromHost(c.param, c.normalized, 0);
          double* ins[2];
          double* outs[2];
          for (int c = 0; c < channels; ++c)
          {
            ins[c] = in[c].data() + b * kBlock;
            outs[c] = out[c].data() + b * kBlock;
          }
          plugin.ProcessBlock(ins, outs, kBlock);
          for (int c = 0; c < channels; ++c)
            for (int i = 0; i < kBlock; ++i)
              outs[c][i] = static_cast<double>(static_cast<T>(outs[c][i]));
        }
      });
  return out;
}

/** The bundle, through a host's calls. */
template <class T>
std::vector<std::vector<double>> RenderBundle(int channels, const std::vector<Change>& changes)
{
  vchost::Vst3Module module(VC_VST3_BUNDLE);
  vchost::Vst3Plugin plugin(module, module.FindEffectClass());
  EXPECT_TRUE(plugin.SetChannels(channels));
  plugin.Start(kRate, kBlock, sizeof(T) == sizeof(double));
  std::vector<std::vector<double>> out(channels, std::vector<double>(kBlock * kBlocks));
  OnFreshThread(
      [&]
      {
        std::vector<std::vector<T>> in(channels);
        std::vector<std::vector<T>> block(channels, std::vector<T>(kBlock));
        for (int c = 0; c < channels; ++c)
          for (double v : Input(c))
            in[c].push_back(static_cast<T>(v));
        for (int b = 0; b < kBlocks; ++b)
        {
          for (const Change& c : changes)
            if (c.block == b)
              plugin.NextChanges().Add(static_cast<Vst::ParamID>(c.param), 0, c.normalized);
          T* ins[2];
          T* outs[2];
          for (int c = 0; c < channels; ++c)
          {
            ins[c] = in[c].data() + b * kBlock;
            outs[c] = block[c].data();
          }
          EXPECT_EQ(plugin.Process(ins, outs, kBlock), kResultOk);
          for (int c = 0; c < channels; ++c)
            for (int i = 0; i < kBlock; ++i)
              out[c][b * kBlock + i] = static_cast<double>(block[c][i]);
        }
      });
  plugin.Stop();
  return out;
}

struct Setting
{
  int channels;
  bool dbl;
};

class BundleProcess : public ::testing::TestWithParam<Setting>
{
protected:
  std::vector<std::vector<double>> Bundle(const std::vector<Change>& changes)
  {
    return GetParam().dbl ? RenderBundle<double>(GetParam().channels, changes)
                          : RenderBundle<float>(GetParam().channels, changes);
  }
  std::vector<std::vector<double>> Direct(const std::vector<Change>& changes)
  {
    return GetParam().dbl ? RenderDirect<double>(GetParam().channels, changes)
                          : RenderDirect<float>(GetParam().channels, changes);
  }
};

double Energy(const std::vector<double>& x)
{
  double e = 0.0;
  for (double v : x)
    e += v * v;
  return e;
}
} // namespace

TEST_P(BundleProcess, EqualsProcessBlockCalledDirectly)
{
  const auto bundle = Bundle({});
  const auto direct = Direct({});
  ASSERT_EQ(bundle.size(), direct.size());
  for (size_t c = 0; c < bundle.size(); ++c)
  {
    EXPECT_GT(Energy(bundle[c]), 0.0);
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
    EXPECT_NE(at(automated[c], 4), at(plain[c], 4));
  }
}

INSTANTIATE_TEST_SUITE_P(
    MonoStereo32And64, BundleProcess,
    ::testing::Values(Setting{1, false}, Setting{1, true}, Setting{2, false}, Setting{2, true}),
    [](const auto& info)
    { return std::string(info.param.channels == 1 ? "Mono" : "Stereo") + (info.param.dbl ? "64" : "32"); });

TEST(BundleRates, EveryRateAHostMayTryProcessesToFiniteOutput)
{
  vchost::Vst3Module module(VC_VST3_BUNDLE);
  vchost::Vst3Plugin plugin(module, module.FindEffectClass());
  for (double rate : {1234.5678, 12345.678, 22050.0, 44100.9, 96000.0, 123456.78, 384000.0, 1234567.8})
  {
    SCOPED_TRACE(rate);
    plugin.Start(rate, 8192, false);
    std::vector<float> l(8192, 0.0f);
    std::vector<float> r(8192, 0.0f);
    l[0] = r[0] = 1.0f;
    std::vector<float> ol(8192);
    std::vector<float> orr(8192);
    float* in[] = {l.data(), r.data()};
    float* out[] = {ol.data(), orr.data()};
    for (int frames : {64, 8192, 1})
      ASSERT_EQ(plugin.Process(in, out, frames), kResultOk);
    for (float x : ol)
      ASSERT_TRUE(std::isfinite(x));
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
          for (long done = 0; done < static_cast<long>(8 * rate);)
          {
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
