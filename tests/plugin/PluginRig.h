#pragma once

#include "dsp/RandomSource.h"
#include "plugin/VelmoraCoilwave.h"

#include <array>
#include <utility>
#include <vector>

// VelmoraCoilwave on the test format base, recording each announced parameter.
class RecordingPlugin : public VelmoraCoilwave
{
public:
  RecordingPlugin() : VelmoraCoilwave(iplug::InstanceInfo{}) {}

  void OnParamChange(int paramIdx) override
  {
    announced.push_back(
        {paramIdx, paramIdx >= 0 && paramIdx < kNumParams ? GetParam(paramIdx)->Value() : 0.});
    VelmoraCoilwave::OnParamChange(paramIdx);
  }

  std::vector<std::pair<int, double>> announced;
};

// Three springs set up as the plug-in sets up its own, for computing expected output.
struct ReferenceSprings
{
  std::array<Spring, 3> springs;

  void Configure(const VelmoraCoilwave& plug, int sampleRate)
  {
    const double scale[] = {1.0, 0.8, 0.9};
    for (size_t s = 0; s < springs.size(); ++s)
    {
      Spring& spring = springs[s];
      spring.mSampleRate = sampleRate;
      spring.mTime = scale[s] * plug.GetParam(kTime)->Value();
      spring.mResonance = plug.GetParam(kResonance)->Value();
      spring.mBrightness = plug.GetParam(kBrightness)->Value();
      spring.mDecay = plug.GetParam(kDecay)->GetNormalized();
      spring.mDensity = plug.GetParam(kDensity)->GetNormalized();
      spring.Update();
    }
  }

  // Each active spring's output for input, drawn in the plug-in's order: per slice, spring 1, 2, 3.
  std::vector<std::vector<double>> Run(const std::vector<double>& input, int count, unsigned seed)
  {
    RandomSource::ThisThread().Seed(seed);
    std::vector<std::vector<double>> out(static_cast<size_t>(count), input);
    const int n = static_cast<int>(input.size());
    for (int offset = 0; offset < n; offset += VelmoraCoilwave::kMaxSliceFrames)
    {
      const int slice = std::min(n - offset, VelmoraCoilwave::kMaxSliceFrames);
      for (int s = 0; s < count; ++s)
        springs[static_cast<size_t>(s)].Process(out[static_cast<size_t>(s)].data() + offset, slice);
    }
    return out;
  }
};

// A decaying burst with some noise-like content on channel 0.
inline std::vector<double> TestSignal(int n, double gain = 0.5)
{
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    v[static_cast<size_t>(i)] = gain * ((i * 7919) % 200 - 100) / 100.0 * (i < 300 ? 1.0 : 0.01);
  return v;
}
