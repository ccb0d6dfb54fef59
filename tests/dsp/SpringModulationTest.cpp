// A block's modulation must be what the per-sample step forms one value at a time, and its taps what each
// line's own step forms: the same bits for every instruction set, in every tail, at both clamps and for
// NaN, with the bounds covering every floor.

#include "dsp/SpringModulation.h"
#include "tests/support/InstructionSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Row
{
  const char* name;
  double ms[SpringModulation::kLines];
  double depth;
  double gain; // scales the modulation, to reach the clamps
};
} // namespace

TEST(SpringModulationTest, SameValuesAndTapsAsStepByStep)
{
  const std::vector<Row> rows = {
      {"the plug-in's lines", {11.2, 0.125, 56.0}, 0.002, 1.0},
      {"below one sample, near the ring's length, beyond it", {0.01, 999.9, 1000.5}, 0.5, 1.0},
      {"modulation across both clamps", {3.0, 40.0, 500.0}, 2000.0, 1.0},
      {"an infinite modulation", {3.0, 40.0, 500.0}, 0.002, std::numeric_limits<double>::infinity()},
      {"a NaN modulation", {3.0, 40.0, 500.0}, 0.002, std::numeric_limits<double>::quiet_NaN()},
  };
  SpringDelayLine lines[SpringModulation::kLines];
  SpringModulation modulation;
  std::vector<double> c(SpringModulation::kCapacity);
  ForEachInstructionSet(
      [&]
      {
        for (const Row& row : rows)
        {
          SCOPED_TRACE(row.name);
          SpringDelayLine::Cursor at[SpringModulation::kLines];
          for (int l = 0; l < SpringModulation::kLines; ++l)
          {
            lines[l].SetDelay(row.ms[l]);
            lines[l].mModDepth = row.depth;
            at[l] = lines[l].Take();
          }
          // Every length from one to several vectors and a tail, and a whole block.
          for (const int n : {1, 2, 3, 4, 5, 7, 8, 9, 13, 64, 100, SpringModulation::kCapacity})
          {
            // A low-pass with a feed-forward term, so that its previous input counts too.
            OnePoleFilter lowPass{0.3, 0.2 * row.gain, 0.5, 0.25, -0.125};
            OnePoleFilter highPass{0.98, -0.98, 0.96, 0.0625, 0.03125};
            OnePoleFilter wantLow = lowPass, wantHigh = highPass;
            RandomSource random, wantRandom;
            random.Seed(static_cast<unsigned>(n));
            wantRandom.Seed(static_cast<unsigned>(n));
            const SpringModulation::Range range =
                modulation.Generate(random, lowPass, highPass, at, c.data(), n);
            for (int i = 0; i < n; ++i)
            {
              const double want =
                  wantHigh.Step(wantLow.Step(SpringModulation::Scale(wantRandom.Next())) + 1e-23);
              ASSERT_TRUE(SameBits(c[static_cast<size_t>(i)], want)) << n << " values, value " << i;
              for (int l = 0; l < SpringModulation::kLines; ++l)
              {
                SpringDelayLine::Cursor step = at[l];
                step.Modulate(want);
                const int k = static_cast<int>(step.delay);
                const int got = modulation.K()[l * SpringModulation::kCapacity + i];
                const double f = modulation.F()[l * SpringModulation::kCapacity + i];
                ASSERT_EQ(got, k) << "line " << l << ", " << n << " values, value " << i;
                ASSERT_TRUE(SameBits(f, SpringDelayLine::Factor(k, step.delay)))
                    << "line " << l << ", " << n << " values, value " << i << ": " << f;
                ASSERT_GE(k, range.kLow[l]);
                ASSERT_LE(k, range.kHigh[l]);
              }
            }
            ASSERT_TRUE(SameBits(lowPass.x1, wantLow.x1) && SameBits(lowPass.y1, wantLow.y1));
            ASSERT_TRUE(SameBits(highPass.x1, wantHigh.x1) && SameBits(highPass.y1, wantHigh.y1));
            ASSERT_EQ(random.Next(), wantRandom.Next());
          }
        }
      });
}
