#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

/** Console output plus, at the end, each fast benchmark's speed as a multiple of its baseline measured in
 *  the same run. Pairs are matched by name prefix: "Baseline/args" goes with "Fast/args". With
 *  repetitions the medians are compared, and CPU times rather than wall times, which a busy machine
 *  disturbs least. */
class BaselineReporter : public benchmark::ConsoleReporter
{
public:
  explicit BaselineReporter(std::vector<std::pair<std::string, std::string>> pairs) : mPairs(std::move(pairs))
  {
  }

  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
      {
        mTimes[run.run_name.str()] = run.GetAdjustedCPUTime();
      }
    }
  }

  void Finalize() override
  {
    ConsoleReporter::Finalize();
    for (const auto& [baseline, fast] : mPairs)
    {
      for (const auto& [name, time] : mTimes)
      {
        if (name.rfind(fast, 0) != 0 || time <= 0)
        {
          continue;
        }
        const auto base = mTimes.find(baseline + name.substr(fast.size()));
        if (base != mTimes.end())
        {
          std::printf("%s: %.1fx the speed of %s (same run)\n", name.c_str(), base->second / time,
                      base->first.c_str());
        }
      }
    }
  }

private:
  std::vector<std::pair<std::string, std::string>> mPairs;
  std::map<std::string, double> mTimes;
};
