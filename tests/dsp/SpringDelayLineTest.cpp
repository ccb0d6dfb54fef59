/*
 * Tests the single delay line: its construction values, the fixed 44.1-samples-per-millisecond
 * conversion, fractional-delay impulse responses, ring wraparound, saturation, per-sample noise
 * and the holding of out-of-range delays. MsFor and MakePlain put a line at an exact sample delay
 * with saturation and noise off, and RunLine feeds it one sample per Process call. Tests that
 * involve noise seed the thread's RandomSource and compare it against a separately seeded
 * reference.
 */
#include "dsp/SpringDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

// Lines cannot be copied or moved, so every test constructs its own line in place and the helpers
// take it by reference.
static_assert(!std::is_copy_constructible_v<SpringDelayLine> &&
              !std::is_move_constructible_v<SpringDelayLine>);

namespace
{
/** Milliseconds that the 44.1-per-ms rule turns into exactly the given number of samples. */
double MsFor(double samples)
{
  // Start from the plain quotient, then move one representable double at a time: the first loop
  // climbs until 44.1 × ms reaches samples, and the second steps back while it overshoots.
  double ms = samples / 44.1;
  while (44.1 * ms < samples)
  {
    ms = std::nextafter(ms, 1e9);
  }
  while (44.1 * ms > samples)
  {
    ms = std::nextafter(ms, -1e9);
  }
  return ms;
}

/** A clean line with both options off at exactly the given delay in samples. */
void MakePlain(SpringDelayLine& line, double delaySamples)
{
  line.mSaturate = false;
  line.mNoise = false;
  line.SetDelay(MsFor(delaySamples));
  ASSERT_EQ(line.DelaySamples(), delaySamples);
}

std::vector<double> RunLine(SpringDelayLine& line, std::vector<double> in)
{
  for (double& x : in)
  {
    // One sample per call, so each output is read before the next input is stored; the vector
    // comes in by value and returns holding the outputs.
    line.Process(&x, 1);
  }
  return in;
}
} // namespace

TEST(SpringDelayLineTest, StartsWithTheConstructionValues)
{
  SpringDelayLine line;
  EXPECT_TRUE(line.mSaturate);
  EXPECT_TRUE(line.mNoise);
  EXPECT_EQ(line.Length(), 44100);
  EXPECT_EQ(line.WriteIndex(), 0);
  // 3.2813306 ms × 44.1 = 144.70667946, so the two values agree under the 44.1-per-ms rule.
  EXPECT_EQ(line.DelaySamples(), 144.70667946);
  EXPECT_EQ(line.DelayMs(), 3.2813306);
  EXPECT_EQ(line.mModDepth, 1.5);
}

TEST(SpringDelayLineTest, FractionalDelayImpulseResponses)
{
  struct Case
  {
    double delay;
    std::vector<double> out;
  };
  // At 2.5 samples f = 0.5. The impulse gives 0.5 × 1 at sample 1, then 1 − 0.5 × 0.5 = 0.75 at
  // sample 2, and each later output is −0.5 times the one before, as f·a + b − f·previous
  // predicts.
  const Case cases[] = {
      {1.0, {1.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
      {2.0, {0.0, 1.0, 0.0, 0.0, 0.0, 0.0}},
      {5.0, {0.0, 0.0, 0.0, 0.0, 1.0, 0.0}},
      {2.5, {0.0, 0.5, 0.75, -0.375, 0.1875, -0.09375}},
  };
  for (const Case& c : cases)
  {
    SpringDelayLine line;
    MakePlain(line, c.delay);
    std::vector<double> impulse(c.out.size(), 0.0);
    impulse[0] = 1.0;
    const std::vector<double> out = RunLine(line, impulse);
    for (size_t i = 0; i < out.size(); ++i)
    {
      EXPECT_NEAR(out[i], c.out[i], 1e-12) << "delay " << c.delay << ", sample " << i;
    }
  }
}

TEST(SpringDelayLineTest, DelaysCountFortyFourPointOneSamplesPerMillisecond)
{
  SpringDelayLine line;
  // The rate is 96 kHz, yet 10 ms still gives 441 samples, because the conversion does not depend
  // on the sample rate.
  line.SetSampleRate(96000);
  line.SetDelay(10.0);
  EXPECT_EQ(line.DelaySamples(), 441.0);
  EXPECT_EQ(line.DelayMs(), 10.0);

  line.SetDelay(56.0);
  line.mModDepth = 0.002;
  struct Case
  {
    double c, samples;
  };
  for (const Case& k : {Case{0.0, 56 * 44.1}, Case{1.0, (0.002 + 56) * 44.1},
                        Case{-0.75, (0.002 * -0.75 + 56) * 44.1}, Case{1.0, (0.002 + 56) * 44.1}})
  {
    // Modulate moves the sample delay to (depth × c + ms) × 44.1, while the stored millisecond
    // value stays at 56.
    line.Modulate(k.c);
    EXPECT_DOUBLE_EQ(line.DelaySamples(), k.samples) << "c " << k.c;
    EXPECT_EQ(line.DelayMs(), 56.0);
  }
}

TEST(SpringDelayLineTest, WriteIndexWrapsAndTheOldestNeighbourIsTheLastSlot)
{
  SpringDelayLine line;
  MakePlain(line, 2.5);
  std::vector<double> fill(44100, 0.0);
  fill[44099] = 8.0;
  // 44100 writes, one per slot, bring the write index back round to 0 and leave 8 in the last
  // slot.
  RunLine(line, fill);
  EXPECT_EQ(line.WriteIndex(), 0);

  double x = 3.0; // into slot 0
  line.Process(&x, 1);
  EXPECT_EQ(line.WriteIndex(), 1);
  // f = 0.5, k = 2: reads slot 44099 (8) and its neighbour 44098 (0); the sample before gave 0.
  EXPECT_EQ(x, 4.0);

  x = 2.0; // into slot 1; r = 0 and its older neighbour wraps to slot 44099
  line.Process(&x, 1);
  EXPECT_EQ(x, 0.5 * 3.0 + 8.0 - 0.5 * 4.0);
}

TEST(SpringDelayLineTest, SaturationSoftClipsBetweenTheTwoGains)
{
  struct Case
  {
    double in, out;
  };
  for (const Case& c : {Case{10.0, 3.929024672095585}, Case{1.0, 0.9794865948533656}, Case{0.0, 0.0},
                        Case{-10.0, -3.929024672095585}})
  {
    // Saturate is odd: −10 mirrors 10, and 0 maps to 0.
    EXPECT_EQ(SpringDelayLine::Saturate(c.in), c.out) << c.in;
  }
  // Even an input of 1e9 stays under the ceiling.
  EXPECT_LE(SpringDelayLine::Saturate(1e9), 3.98107);
}

TEST(SpringDelayLineTest, SaturatedLineFiltersAndClipsItsInputBeforeStoringIt)
{
  SpringDelayLine line;
  line.SetSampleRate(44100);
  MakePlain(line, 1.0); // the output is what was stored
  line.mSaturate = true;
  std::vector<double> in(256, 50.0);
  const std::vector<double> out = RunLine(line, in);
  for (double y : out)
  {
    ASSERT_LE(std::abs(y), 3.98107);
  }
  EXPECT_GT(out.back(), 3.9); // the low-passed step settles near 50, clipped to the ceiling
}

TEST(SpringDelayLineTest, NoiseAddsAFaintDrawPerSample)
{
  SpringDelayLine line;
  line.mSaturate = false;
  line.SetDelay(10.0);
  RandomSource::ThisThread().Seed(5);
  RandomSource reference;
  reference.Seed(5);

  double x = 0.0;
  line.Process(&x, 1);
  // Maps the reference's first draw to a float between about −1 and 1, then scales it, and the
  // line's first output must equal that exactly.
  const float u = static_cast<float>(reference.Next()) / static_cast<float>(RandomSource::kMax / 2) - 1.0f;
  EXPECT_EQ(x, u * 3.981071705535769e-05);

  // n = 0 draws nothing and writes nothing.
  const int index = line.WriteIndex();
  line.Process(nullptr, 0);
  EXPECT_EQ(line.WriteIndex(), index);
  // The thread's next draw must match the reference's second, so the empty call consumed no draw.
  EXPECT_EQ(RandomSource::ThisThread().Next(), reference.Next());
}

TEST(SpringDelayLineTest, DelaysOutsideTheRingAreHeldInside)
{
  struct Case
  {
    double ms, samples;
  };
  for (const Case& c : {Case{-5.0, 1.0}, Case{0.0, 1.0}, Case{2000.0, 44099.0}, Case{1e300, 44099.0},
                        Case{std::numeric_limits<double>::quiet_NaN(), 1.0}})
  {
    SpringDelayLine line;
    MakePlain(line, 10.0);
    line.SetDelay(c.ms);
    // Negative, zero and NaN delays hold at 1 sample, and anything past the ring holds at 44099,
    // one below its length.
    EXPECT_EQ(line.DelaySamples(), c.samples) << c.ms;
    std::vector<double> block(100, 1.0);
    line.Process(block.data(), static_cast<int>(block.size()));
    for (double c : {-1e300, 1e300})
    {
      // Even extreme modulation must keep the delay within 1 to 44099 before each further block.
      line.Modulate(c);
      EXPECT_GE(line.DelaySamples(), 1.0);
      EXPECT_LE(line.DelaySamples(), 44099.0);
      line.Process(block.data(), static_cast<int>(block.size()));
    }
  }
}
