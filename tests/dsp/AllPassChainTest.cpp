#include "dsp/AllPassChain.h"
#include "platform/filters/BiquadAllPass.h"
#include "platform/filters/BiquadPeak.h"
#include "tests/support/InstructionSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Chain = std::vector<Dsp::Biquad>;

/** count all-pass sections spread from 0 Hz up, as the spring's banks are, with a history already
 *  running so that carrying it in and out is part of what is compared. A peak section stands at
 *  `peakAt` when given (the engine runs all-pass sections by a shorter form that must not reach it). */
Chain MakeChain(int count, double fs, int peakAt = -1)
{
  Chain chain(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
  {
    Dsp::BiquadAllPass<1> allPass;
    allPass.setup(4100.0 / count * i / fs, 0.7);
    chain[static_cast<size_t>(i)] = allPass;
  }
  if (peakAt >= 0)
  {
    Dsp::BiquadPeak<1> peak;
    peak.setup(0.02, 6.0, 1.3);
    chain[static_cast<size_t>(peakAt)] = peak;
  }
  for (int t = 0; t < 50; ++t)
  {
    double x = std::sin(0.3 * t);
    for (auto& section : chain)
    {
      x = section.step(x);
    }
  }
  return chain;
}

/** The reference: every section stepped once per sample, in order. */
void StepEach(Chain& chain, double* buffer, int n)
{
  for (int t = 0; t < n; ++t)
  {
    for (auto& section : chain)
    {
      buffer[t] = section.step(buffer[t]);
    }
  }
}

std::vector<double> Signal(int n)
{
  std::vector<double> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
  {
    s[static_cast<size_t>(i)] = 0.5 * std::sin(0.013 * i * i) + (i % 97 == 0 ? 0.9 : 0.0);
  }
  return s;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

void ExpectSameHistories(const Chain& got, const Chain& want)
{
  for (size_t i = 0; i < want.size(); ++i)
  {
    const double g[2] = {got[i].w1(), got[i].w2()};
    const double w[2] = {want[i].w1(), want[i].w2()};
    EXPECT_EQ(std::memcmp(g, w, sizeof g), 0) << "section " << i;
  }
}

/** Runs a signal through the chain in calls of the given sizes (repeated) and through the reference. */
void ExpectSameAsStepping(int count, const std::vector<int>& calls, std::vector<double> input,
                          int peakAt = -1)
{
  Chain want = MakeChain(count, 48000, peakAt);
  Chain got = want;
  std::vector<double> expected = input;
  StepEach(want, expected.data(), static_cast<int>(expected.size()));

  const int total = static_cast<int>(input.size());
  for (int at = 0, c = 0; at < total; ++c)
  {
    const int n = std::min(calls[static_cast<size_t>(c) % calls.size()], total - at);
    AllPassChain::Process(got.data(), count, input.data() + at, n);
    at += n;
  }
  EXPECT_TRUE(SameBits(input, expected));
  ExpectSameHistories(got, want);
}
} // namespace

TEST(AllPassChainTest, EachInstructionSetCanBeForced)
{
  const auto targets = AllPassChain::RunnableTargets();
  ASSERT_FALSE(targets.empty());
  ForEachInstructionSet([] {});
  for (const auto target : targets)
  {
    AllPassChain::ForceTarget(target);
    EXPECT_STREQ(AllPassChain::ActiveTargetName(), AllPassChain::TargetName(target));
  }
  AllPassChain::ForceTarget(0);
  EXPECT_STREQ(AllPassChain::ActiveTargetName(), AllPassChain::TargetName(targets.front()));
}

// Section counts around every vector width and group boundary, up to the long bank's 100, and call
// sizes from single samples (all filling and draining) to blocks far longer than the chain, with calls
// around the length of a pass's fill (one section per lane less than the pass: 15, 31, 35 samples).
TEST(AllPassChainTest, SameSamplesAndHistoriesAsSteppingEachSection)
{
  const int counts[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 20, 28, 31, 33, 36, 56, 57, 64, 72, 99, 100};
  const std::vector<int> splits[] = {{1}, {3, 1, 2}, {35, 34, 31, 15, 36, 32}, {64}, {509, 7, 1000}, {2500}};
  ForEachInstructionSet(
      [&]
      {
        for (const int count : counts)
        {
          for (const auto& calls : splits)
          {
            SCOPED_TRACE(testing::Message() << count << " sections, first call " << calls.front());
            ExpectSameAsStepping(count, calls, Signal(2500));
          }
        }
      });
}

// A section that is not an all-pass, first, inside or last in a chain of one or several passes.
TEST(AllPassChainTest, OtherSectionsRunExactlyToo)
{
  const struct
  {
    int count;
    int peakAt;
  } cases[] = {{1, 0}, {5, 2}, {33, 0}, {33, 32}, {100, 50}, {100, 99}};
  ForEachInstructionSet(
      [&]
      {
        for (const auto& c : cases)
        {
          SCOPED_TRACE(testing::Message() << c.count << " sections, peak at " << c.peakAt);
          ExpectSameAsStepping(c.count, {509, 7, 1000}, Signal(2500), c.peakAt);
        }
      });
}

TEST(AllPassChainTest, NothingHappensForEmptyCallsOrChains)
{
  ForEachInstructionSet(
      []
      {
        Chain chain = MakeChain(10, 44100);
        const Chain before = chain;
        std::vector<double> buffer = Signal(16);
        const std::vector<double> original = buffer;
        AllPassChain::Process(chain.data(), 10, buffer.data(), 0);
        AllPassChain::Process(chain.data(), 0, buffer.data(), 16);
        EXPECT_TRUE(SameBits(buffer, original));
        ExpectSameHistories(chain, before);
      });
}

TEST(AllPassChainTest, NonFiniteInputRunsAsInTheReference)
{
  std::vector<double> input = Signal(300);
  input[40] = std::numeric_limits<double>::infinity();
  input[41] = std::numeric_limits<double>::quiet_NaN();
  ForEachInstructionSet([&] { ExpectSameAsStepping(20, {64}, input); });
}
