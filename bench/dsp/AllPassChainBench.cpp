#include "bench/support/TargetBenchmarks.h"
#include "dsp/AllPassChain.h"
#include "platform/filters/BiquadAllPass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
/** The banks alone: a chain of all-pass sections (the argument) as a spring's long bank spreads them,
 *  over 512-sample blocks at 48 kHz. The time per stage-sample against the core clock (the CoreClock
 *  benchmark of vc_dsp_bench) gives cycles per stage-sample. */
void Chain(benchmark::State& state)
{
  const int count = static_cast<int>(state.range(0));
  std::vector<Dsp::BiquadAllPass<1>> chain(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
  {
    chain[static_cast<size_t>(i)].setup(4100.0 / count * (i + 1) / 48000, 0.7);
  }
  std::vector<double> source(512);
  for (int i = 0; i < 512; ++i)
  {
    source[static_cast<size_t>(i)] = 0.3 * std::sin(0.05 * i);
  }
  std::vector<double> block(512);
  for (auto _ : state)
  {
    block = source;
    AllPassChain::Process(chain.data(), count, block.data(), 512);
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
  state.counters["per_stage_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 512 * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  RegisterForEachTarget("AllPassChain", "", "sections", {19, 99}, Chain);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
