#include "platform/filters/BiquadAllPass.h"
#include "platform/filters/BiquadLowPass.h"
#include "platform/filters/BiquadPeak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct Coefficients
{
  double b0, b1, b2, a1, a2;
};

void ExpectCoefficients(const Dsp::Biquad& f, const Coefficients& want)
{
  constexpr double tol = 1e-15;
  EXPECT_NEAR(f.b0(), want.b0, tol);
  EXPECT_NEAR(f.b1(), want.b1, tol);
  EXPECT_NEAR(f.b2(), want.b2, tol);
  EXPECT_NEAR(f.a1(), want.a1, tol);
  EXPECT_NEAR(f.a2(), want.a2, tol);
}
} // namespace

// At a quarter of the sample rate cos w0 = 0 and sin w0 = 1, so with Q = 0.5 alpha is 1 and the
// cookbook terms are small fractions that can be written down by hand.
TEST(BiquadTest, CookbookDesignsAtAQuarterOfTheRate)
{
  Dsp::BiquadLowPass<1> low;
  low.setup(0.25, 0.5);
  ExpectCoefficients(low, {0.25, 0.5, 0.25, 0.0, 0.0});

  Dsp::BiquadAllPass<1> all;
  all.setup(0.25, 0.5);
  ExpectCoefficients(all, {0.0, 0.0, 1.0, 0.0, 0.0});

  // +12 dB gives A = 2: b = (3, 0, -1) and a = (1.5, 0, 0.5), each divided by 1.5.
  Dsp::BiquadPeak<1> peak;
  peak.setup(0.25, 12.041199826559248, 0.5);
  ExpectCoefficients(peak, {2.0, 0.0, -2.0 / 3.0, 0.0, 1.0 / 3.0});

  // At 0 Hz the all-pass degenerates to b = a = (1, -2, 1).
  all.setup(0.0, 0.7);
  ExpectCoefficients(all, {1.0, -2.0, 1.0, -2.0, 1.0});
}

TEST(BiquadTest, DirectFormTwoAddsTheStateOffsetAtEverySample)
{
  // Before any setup a section passes its input through, plus the offset.
  Dsp::Biquad plain;
  double silence[3] = {0.0, 0.0, 0.0};
  plain.process(3, silence);
  for (double y : silence)
  {
    EXPECT_EQ(y, 1e-25);
  }

  // Low-pass (0.25, 0.25 Q 0.5): w = in + 1e-25 (a1 = a2 = 0), y = 0.25 w + 0.5 w1 + 0.25 w2.
  Dsp::BiquadLowPass<1> low;
  low.setup(0.25, 0.5);
  std::vector<double> impulse{1.0, 0.0, 0.0, 0.0};
  low.process(static_cast<int>(impulse.size()), impulse.data());
  const double w0 = 1.0 + 1e-25;
  const double expected[] = {low.b0() * w0, low.b0() * 1e-25 + low.b1() * w0,
                             low.b0() * 1e-25 + low.b1() * 1e-25 + low.b2() * w0,
                             1e-25 * (low.b0() + low.b1() + low.b2())};
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_NEAR(impulse[i], expected[i], 1e-16) << "sample " << i;
  }
}

TEST(BiquadTest, SetupKeepsTheHistory)
{
  // A retune to the same design mid-stream must not disturb the output; a retune to another design
  // must continue from the same history.
  std::vector<double> signal(64);
  for (size_t i = 0; i < signal.size(); ++i)
  {
    signal[i] = std::sin(0.3 * static_cast<double>(i)) + (i == 5 ? 1.0 : 0.0);
  }

  Dsp::BiquadAllPass<1> straight, retuned;
  straight.setup(0.1, 0.7);
  retuned.setup(0.1, 0.7);
  std::vector<double> a = signal, b = signal;
  straight.process(32, a.data());
  retuned.process(32, b.data());
  retuned.setup(0.1, 0.7);
  straight.process(32, a.data() + 32);
  retuned.process(32, b.data() + 32);
  EXPECT_EQ(a, b);

  Dsp::BiquadAllPass<1> fresh;
  fresh.setup(0.2, 0.7);
  retuned.setup(0.2, 0.7);
  double x = 0.5, y = 0.5;
  fresh.process(1, &x);
  retuned.process(1, &y);
  EXPECT_NE(x, y);
}

TEST(BiquadTest, AllPassKeepsTheLevelOfASteadySine)
{
  Dsp::BiquadAllPass<1> all;
  all.setup(0.05, 0.7);
  double energyIn = 0.0, energyOut = 0.0;
  for (int i = 0; i < 20000; ++i)
  {
    const double in = std::sin(2 * M_PI * 0.02 * i);
    double out = in;
    all.process(1, &out);
    if (i >= 10000)
    {
      energyIn += in * in;
      energyOut += out * out;
    }
  }
  EXPECT_NEAR(energyOut / energyIn, 1.0, 1e-3);
}

TEST(BiquadTest, AllPassAtZeroHertzPassesItsInputWhileItsHistoryIntegrates)
{
  // b = a = (1, -2, 1): both poles at z = 1. The output equals the input (plus the offset) only as long as
  // the doubly summed history stays small enough for the cancellation to be exact.
  Dsp::BiquadAllPass<1> stage;
  stage.setup(0.0, 0.7);
  const double input[] = {1.0, -0.5, 0.25, 0.0, 0.75, -1.0};
  for (double x : input)
  {
    double y = x;
    stage.process(1, &y);
    EXPECT_NEAR(y, x, 1e-12);
  }
}
