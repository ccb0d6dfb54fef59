// process() through the loaded bundle, as a host calls it: stereo, 48 kHz, 512-frame blocks.
#include "Vst3Module.h"
#include "Vst3Plugin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kSampleRate = 48000;
constexpr int kBlock = 512;

/** Arguments: number of springs, and 32 (0) or 64-bit (1) samples. */
template <class T>
void Run(benchmark::State& state)
{
  vchost::Vst3Module module(VC_VST3_BUNDLE);
  vchost::Vst3Plugin plugin(module, module.FindEffectClass());
  plugin.SetChannels(2);
  // Parameter 0 takes (springs - 1) / 2, so 1, 2 and 3 springs give 0, 0.5 and 1.
  plugin.SetParam(0, static_cast<double>(state.range(0) - 1) / 2.0);
  // The last argument is true only when T is double, so Run<double> starts the plug-in with 64-bit
  // samples.
  plugin.Start(kSampleRate, kBlock, sizeof(T) == sizeof(double));

  std::vector<T> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
  for (int i = 0; i < kBlock; ++i)
  {
    left[static_cast<size_t>(i)] = static_cast<T>(0.3 * std::sin(0.05 * i));
    right[static_cast<size_t>(i)] = static_cast<T>(0.2 * std::sin(0.07 * i));
  }
  T* inputs[] = {left.data(), right.data()};
  T* outputs[] = {outLeft.data(), outRight.data()};
  // The inputs are never refilled, so every block processes the same input, and the outputs are
  // overwritten on each pass.
  for (auto _ : state)
  {
    plugin.Process(inputs, outputs, kBlock);
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  // Seconds of audio per second of work: at 100 µs per block, 512 / 48000 is about 10.7 ms of
  // audio, a factor near 107.
  state.counters["realtime_factor"] = benchmark::Counter(frames / kSampleRate, benchmark::Counter::kIsRate);
  // An inverted rate: seconds per frame.
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BundleProcess32(benchmark::State& state)
{
  Run<float>(state);
}
void BundleProcess64(benchmark::State& state)
{
  Run<double>(state);
}
} // namespace

BENCHMARK(BundleProcess32)->ArgName("springs")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BundleProcess64)->ArgName("springs")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
