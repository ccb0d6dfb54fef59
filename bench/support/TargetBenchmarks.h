#pragma once

#include "dsp/AllPassChain.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/** Registers `name`/TARGET for every instruction set this processor can run, each forcing its target
 *  while it runs, with the given arguments; answers the (baseline, fast) name pairs for BaselineReporter.
 *  So one run shows every target the processor's users might have beside the same baseline. */
template <class Body>
std::vector<std::pair<std::string, std::string>>
RegisterForEachTarget(const std::string& name, const std::string& baseline, const std::string& argName,
                      const std::vector<std::int64_t>& args, Body body)
{
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::int64_t target : AllPassChain::RunnableTargets())
  {
    const std::string full = name + "/" + AllPassChain::TargetName(target);
    auto* b = benchmark::RegisterBenchmark(full.c_str(),
                                           [target, body](benchmark::State& state)
                                           {
                                             AllPassChain::ForceTarget(target);
                                             body(state);
                                             AllPassChain::ForceTarget(0);
                                           });
    b->ArgName(argName)->Unit(benchmark::kMicrosecond);
    for (const std::int64_t arg : args)
    {
      b->Arg(arg);
    }
    pairs.emplace_back(baseline, full);
  }
  return pairs;
}
