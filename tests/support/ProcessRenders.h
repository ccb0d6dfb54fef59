#pragma once

// Renders of one test signal through the plug-in class on the test format base and through the built VST3
// bundle, for the end-to-end process tests of each format to hold their own output against.

#include "Vst3Module.h"
#include "Vst3Plugin.h"
#include "plugin/VelmoraCoilwave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace vctest
{
/** One vector per channel. */
using Render = std::vector<std::vector<double>>;

/** How a render runs: rate, frames per block, blocks. */
struct RenderSetup
{
  double rate = 48000.0;
  int block = 256;
  int blocks = 12;
  int Frames() const noexcept { return block * blocks; }
};

/** An automation point: parameter index, normalised value, the block it arrives with. */
struct Change
{
  int param;
  double normalized;
  int block;
};

/** Clicks, so that the springs ring, over a slow sine of each channel's own. */
inline std::vector<double> TestInput(int channel, int frames)
{
  std::vector<double> x(static_cast<size_t>(frames), 0.0);
  for (size_t i = 0; i < x.size(); i += 997)
    x[i] = channel == 0 ? 0.8 : -0.6;
  for (size_t i = 0; i < x.size(); ++i)
    x[i] += 0.1 * std::sin(0.01 * static_cast<double>(i) * (channel + 1));
  return x;
}

// Each render's audio runs on a thread of its own: the springs' noise comes from the processing thread's
// generator, which starts from the same seed on every new thread.
template <class Fn>
void OnFreshThread(Fn fn)
{
  std::thread t(fn);
  t.join();
}

/** The class itself: ProcessBlock on 64-bit buffers, host changes applied as a wrapper applies them; T is
 *  the host's sample type, whose precision the input and output are held to. */
template <class T>
Render RenderDirect(int channels, const std::vector<Change>& changes, const RenderSetup& s = {})
{
  Render out(channels, std::vector<double>(static_cast<size_t>(s.Frames())));
  VelmoraCoilwave plugin{iplug::InstanceInfo{}};
  plugin.Start(s.rate, s.block, channels);
  OnFreshThread(
      [&]
      {
        Render in(channels);
        for (int c = 0; c < channels; ++c)
        {
          in[c] = TestInput(c, s.Frames());
          for (double& v : in[c])
            v = static_cast<double>(static_cast<T>(v)); // what a host of that sample type can hand over
        }
        for (int b = 0; b < s.blocks; ++b)
        {
          iplug::IPlugProcessor::AudioThreadScope scope(plugin);
          for (const Change& c : changes)
            if (c.block == b)
              plugin.SetParameterValueFromHost(c.param, c.normalized, 0);
          double* ins[2];
          double* outs[2];
          for (int c = 0; c < channels; ++c)
          {
            ins[c] = in[c].data() + b * s.block;
            outs[c] = out[c].data() + b * s.block;
          }
          plugin.ProcessBlock(ins, outs, s.block);
          for (int c = 0; c < channels; ++c)
            for (int i = 0; i < s.block; ++i)
              outs[c][i] = static_cast<double>(static_cast<T>(outs[c][i]));
        }
      });
  return out;
}

/** The VST3 bundle, through a host's calls. */
template <class T>
Render RenderBundle(const char* bundle, int channels, const std::vector<Change>& changes,
                    const RenderSetup& s = {})
{
  vchost::Vst3Module module(bundle);
  vchost::Vst3Plugin plugin(module, module.FindEffectClass());
  EXPECT_TRUE(plugin.SetChannels(channels));
  plugin.Start(s.rate, s.block, sizeof(T) == sizeof(double));
  Render out(channels, std::vector<double>(static_cast<size_t>(s.Frames())));
  OnFreshThread(
      [&]
      {
        std::vector<std::vector<T>> in(channels);
        std::vector<std::vector<T>> block(channels, std::vector<T>(static_cast<size_t>(s.block)));
        for (int c = 0; c < channels; ++c)
          for (double v : TestInput(c, s.Frames()))
            in[c].push_back(static_cast<T>(v));
        for (int b = 0; b < s.blocks; ++b)
        {
          for (const Change& c : changes)
            if (c.block == b)
              plugin.NextChanges().Add(static_cast<Steinberg::Vst::ParamID>(c.param), 0, c.normalized);
          T* ins[2];
          T* outs[2];
          for (int c = 0; c < channels; ++c)
          {
            ins[c] = in[c].data() + b * s.block;
            outs[c] = block[c].data();
          }
          EXPECT_EQ(plugin.Process(ins, outs, s.block), Steinberg::kResultOk);
          for (int c = 0; c < channels; ++c)
            for (int i = 0; i < s.block; ++i)
              out[c][b * s.block + i] = static_cast<double>(block[c][i]);
        }
      });
  plugin.Stop();
  return out;
}

/** A parameterised process test's setting: the channels, and whether the host's samples are 64-bit. */
struct Setting
{
  int channels;
  bool dbl;
};

/** Mono and stereo, each in 32 and 64 bits. */
inline auto MonoStereo32And64()
{
  return ::testing::Values(Setting{1, false}, Setting{1, true}, Setting{2, false}, Setting{2, true});
}

/** The test name of a setting: Mono32, Mono64, Stereo32, Stereo64. */
inline std::string SettingName(const ::testing::TestParamInfo<Setting>& info)
{
  return std::string(info.param.channels == 1 ? "Mono" : "Stereo") + (info.param.dbl ? "64" : "32");
}

/** RenderDirect and RenderBundle in the setting's channels and sample type. */
inline Render RenderDirectAs(const Setting& s, const std::vector<Change>& changes)
{
  return s.dbl ? RenderDirect<double>(s.channels, changes) : RenderDirect<float>(s.channels, changes);
}
inline Render RenderBundleAs(const char* bundle, const Setting& s, const std::vector<Change>& changes)
{
  return s.dbl ? RenderBundle<double>(bundle, s.channels, changes)
               : RenderBundle<float>(bundle, s.channels, changes);
}

inline double Energy(const std::vector<double>& x)
{
  double e = 0.0;
  for (double v : x)
    e += v * v;
  return e;
}
} // namespace vctest
