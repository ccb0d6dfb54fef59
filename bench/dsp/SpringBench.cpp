#include "dsp/Spring.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kSampleRate = 48000;
constexpr int kBlock = 512;

/** One spring at 48 kHz; the density is the benchmark's argument in percent. */
void SpringProcess(benchmark::State& state)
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
    spring->Process(block.data(), kBlock);
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }

  const double samples = static_cast<double>(state.iterations()) * kBlock;
  // Seconds per sample (printed with an SI prefix, e.g. 500n) and seconds of 48 kHz audio per second.
  state.counters["per_sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["realtime_factor"] = benchmark::Counter(samples / kSampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(SpringProcess)->ArgName("density_pct")->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
