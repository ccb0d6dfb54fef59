#include "bench/support/BaselineReporter.h"
#include "bench/support/TargetBenchmarks.h"
#include "dsp/Spring.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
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

/** The core clock, for cycles per stage-sample: one iteration is 64 dependent integer adds, which take one
 *  cycle each on every x86 core of the last decade, so the time per iteration is 64 cycles. */
void CoreClock(benchmark::State& state)
{
  std::uint64_t x = 0;
  for (auto _ : state)
  {
    for (int i = 0; i < 8; ++i)
    {
      asm volatile("add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                   "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0"
                   : "+r"(x));
    }
  }
  benchmark::DoNotOptimize(x);
  state.counters["GHz"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 64e-9, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(CoreClock);
BENCHMARK(SpringPerSample)->ArgName("density_pct")->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
// The blocks once with the run-time choice, then with each instruction set forced.
BENCHMARK(SpringRun<false>)
    ->Name("SpringBlocks")
    ->ArgName("density_pct")
    ->Arg(0)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  auto pairs = RegisterForEachTarget("SpringBlocks", "SpringPerSample", "density_pct", {0, 50, 100},
                                     [](benchmark::State& state) { SpringRun<false>(state); });
  pairs.emplace_back("SpringPerSample", "SpringBlocks");
  BaselineReporter reporter(pairs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
