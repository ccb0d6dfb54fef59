// The taps worked out over SIMD lanes must be what each line's own per-sample step forms: the same floor
// and the same factor bits, for every instruction set, at both clamps, for NaN and in the scalar tail.

#include "dsp/DelayTaps.h"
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
} // namespace

TEST(DelayTapsTest, SameFloorsAndFactorsAsTheLinesOwnStep)
{
  // Line A, B and C of a spring at its defaults, and lines pushed past both ends of the ring.
  SpringDelayLine lines[3];
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> c = {0.0, 0.3, -0.7, 1e-3, -1e-3, 0.25, nan, 1e9, -1e9, inf, -inf, 0.5, -0.5};
  for (int i = 0; i < 40; ++i)
  {
    c.push_back(0.1 * (i % 7) - 0.3);
  }
  struct Row
  {
    double ms[3];
    double depth;
  };
  const std::vector<Row> rows = {
      {{11.2, 0.125, 56.0}, 0.002}, // the plug-in's lines
      {{0.01, 999.9, 1000.5}, 0.5}, // below one sample, near the ring's length, beyond it
      {{3.0, 40.0, 500.0}, 2000.0}, // modulation that crosses both clamps
  };
  DelayTaps taps;
  ForEachInstructionSet(
      [&]
      {
        for (const Row& row : rows)
        {
          SpringDelayLine::Cursor at[3];
          for (int l = 0; l < 3; ++l)
          {
            lines[l].SetDelay(row.ms[l]);
            lines[l].mModDepth = row.depth;
            at[l] = lines[l].Take();
          }
          // Every length from empty to several vectors and a tail.
          for (int n = 0; n <= static_cast<int>(c.size()); n += (n < 12 ? 1 : 7))
          {
            taps.Compute(at, c.data(), n);
            for (int l = 0; l < 3; ++l)
            {
              for (int i = 0; i < n; ++i)
              {
                SpringDelayLine::Cursor want = at[l];
                want.Modulate(c[static_cast<size_t>(i)]);
                const int k = static_cast<int>(want.delay);
                const int got = taps.K()[l * DelayTaps::kCapacity + i];
                const double f = taps.F()[l * DelayTaps::kCapacity + i];
                EXPECT_EQ(got, k) << "line " << l << " sample " << i << " of " << n;
                EXPECT_TRUE(SameBits(f, SpringDelayLine::Factor(k, want.delay)))
                    << "line " << l << " sample " << i << " of " << n << ": " << f;
              }
            }
          }
        }
      });
}
