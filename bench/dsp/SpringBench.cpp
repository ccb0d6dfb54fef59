#include "bench/support/BaselineReporter.h"
#include "dsp/Spring.h"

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

/** One spring at 48 kHz, through Process (blocks) or ProcessPlain (the per-sample loop it replaces); the
 *  density is the benchmark's argument in percent. */
template <bool kPlain>
void SpringRun(benchmark::State& state)
{
  auto spring = std::make_unique<Spring>();
  spring->mSampleRate = kSampleRate;
  spring->mDensity = static_cast<double>(state.range(0)) / 100.0;
  spring->Update();

  std::vector<double> source(kBlock);
  for (int i = 0; i < kBlock; ++i)
  {
    source[i] = 0.3 * std::sin(0.05 * i);
  }
  std::vector<double> block(kBlock);
  for (auto _ : state)
  {
    block = source;
    if (kPlain)
    {
      spring->ProcessPlain(block.data(), kBlock);
    }
    else
    {
      spring->Process(block.data(), kBlock);
    }
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }

  const double samples = static_cast<double>(state.iterations()) * kBlock;
  // Seconds per sample (printed with an SI prefix, e.g. 500n) and seconds of 48 kHz audio per second.
  state.counters["per_sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["realtime_factor"] = benchmark::Counter(samples / kSampleRate, benchmark::Counter::kIsRate);
}

void SpringPerSample(benchmark::State& state)
{
  SpringRun<true>(state);
}

void SpringBlocks(benchmark::State& state)
{
  SpringRun<false>(state);
}
} // namespace

BENCHMARK(SpringPerSample)->ArgName("density_pct")->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(SpringBlocks)->ArgName("density_pct")->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  BaselineReporter reporter({std::make_pair(std::string("SpringPerSample"), std::string("SpringBlocks"))});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
