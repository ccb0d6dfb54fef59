/*
 * Times the plug-in's ProcessBlock on stereo 48 kHz audio in 512-frame blocks, for one to three
 * springs. As a baseline, the springs are forced onto their per-sample loop; otherwise they run on
 * blocks. main registers one more block benchmark for each instruction set this processor can run.
 * BaselineReporter then prints each benchmark's speed against the per-sample run with the same
 * spring count. ForcePerSampleLoop is process-wide, so each run sets it before it builds the
 * plug-in and clears it at the end.
 */
#include "bench/support/BaselineReporter.h"
#include "bench/support/TargetBenchmarks.h"
#include "dsp/Spring.h"
#include "plugin/VelmoraCoilwave.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kSampleRate = 48000;
constexpr int kBlock = 512;

/** ProcessBlock in stereo at 48 kHz with 512-frame blocks; the argument is the number of springs. The
 *  springs run over blocks, or (the baseline) sample by sample. */
template <bool kPerSample>
void ProcessBlockRun(benchmark::State& state)
{
  Spring::ForcePerSampleLoop(kPerSample);
  auto plug = std::make_unique<VelmoraCoilwave>(iplug::InstanceInfo{});
  plug->Start(kSampleRate, kBlock, 2);
  // The parameter holds springs minus one, so the arguments 1, 2 and 3 give 0, 1 and 2.
  plug->GetParam(kSpringsNumber)->Set(static_cast<double>(state.range(0) - 1));
  // Lets the plug-in react to the new spring count before the timed blocks.
  plug->OnParamReset(iplug::kReset);

  std::vector<double> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
  for (int i = 0; i < kBlock; ++i)
  {
    left[static_cast<size_t>(i)] = 0.3 * std::sin(0.05 * i);
    right[static_cast<size_t>(i)] = 0.2 * std::sin(0.07 * i);
  }
  double* inputs[] = {left.data(), right.data()};
  double* outputs[] = {outLeft.data(), outRight.data()};
  for (auto _ : state)
  {
    plug->ProcessBlock(inputs, outputs, kBlock);
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
    benchmark::ClobberMemory();
  }

  const double frames = static_cast<double>(state.iterations()) * kBlock;
  // Seconds of 48 kHz stereo audio processed per second of work.
  state.counters["realtime_factor"] = benchmark::Counter(frames / kSampleRate, benchmark::Counter::kIsRate);
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Cleared, so benchmarks that run later in the same process use blocks.
  Spring::ForcePerSampleLoop(false);
}

void ProcessBlockPerSample(benchmark::State& state)
{
  ProcessBlockRun<true>(state);
}

void ProcessBlockStereo(benchmark::State& state)
{
  ProcessBlockRun<false>(state);
}
} // namespace

BENCHMARK(ProcessBlockPerSample)->ArgName("springs")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
// With the run-time choice, then with each instruction set forced.
BENCHMARK(ProcessBlockStereo)->ArgName("springs")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  // Pairs each per-target copy with the per-sample baseline. The emplace_back below adds the
  // run-time-choice block benchmark to the same baseline.
  auto pairs = RegisterForEachTarget("ProcessBlockStereo", "ProcessBlockPerSample", "springs", {1, 2, 3},
                                     ProcessBlockStereo);
  pairs.emplace_back("ProcessBlockPerSample", "ProcessBlockStereo");
  BaselineReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
