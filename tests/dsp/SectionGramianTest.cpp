/*
 * Tests SectionGramian, built from an all-pass section's denominator coefficients a1 and a2. Its
 * Energy of a history (w1, w2) must grow per sample by exactly x^2 - y^2, as a lossless section
 * requires. Carry must move a history into another section's coordinates with the same energy and
 * come back unchanged when carried back. Valid must hold only for finite denominators whose poles
 * lie strictly inside the unit circle.
 */
#include "dsp/SectionGramian.h"
#include "platform/filters/BiquadAllPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
Dsp::BiquadAllPass<1> AllPass(double normFreq)
{
  Dsp::BiquadAllPass<1> f;
  f.setup(normFreq, 0.7);
  return f;
}

// From a bank stage far below the lowest the spring runs to one just below half the rate.
constexpr double kNormFreqs[] = {1e-4, 41.0 / 192000, 41.0 / 48000, 0.02, 0.1, 0.3, 0.49};
} // namespace

TEST(SectionGramianTest, AnAllPassStoresWhatGoesInAndDidNotComeOut)
{
  // Lossless: at every sample the stored energy grows by x^2 - y^2. A wrong Gramian breaks this at once.
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (double normFreq : kNormFreqs)
  {
    SCOPED_TRACE(testing::Message() << "normalised frequency " << normFreq);
    Dsp::BiquadAllPass<1> f = AllPass(normFreq);
    const SectionGramian gramian(f.a1(), f.a2());
    ASSERT_TRUE(gramian.Valid());
    double worst = 0.0;
    for (int i = 0; i < 4000; ++i)
    {
      const double before = gramian.Energy(f.w1(), f.w2());
      const double x = i < 2000 ? noise(gen) : 0.0; // then the stored energy drains out
      const double y = f.step(x);
      const double after = gramian.Energy(f.w1(), f.w2());
      // Dividing by 1 + before makes the error relative when stored energy is large and absolute
      // when it is near zero.
      worst = std::max(worst, std::abs((after + y * y) - (before + x * x)) / (1.0 + before));
    }
    EXPECT_LT(worst, 1e-9);
  }
}

TEST(SectionGramianTest, CarryingAHistoryKeepsItsEnergyAndComesBackWhole)
{
  std::mt19937 gen(6);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  for (double fromFreq : kNormFreqs)
  {
    for (double toFreq : kNormFreqs)
    {
      SCOPED_TRACE(testing::Message() << fromFreq << " to " << toFreq);
      Dsp::BiquadAllPass<1> f = AllPass(fromFreq);
      for (int i = 0; i < 500; ++i)
      {
        // Five hundred noise samples leave a nonzero history to carry.
        f.step(noise(gen));
      }
      const Dsp::BiquadAllPass<1> g = AllPass(toFreq);
      const SectionGramian from(f.a1(), f.a2());
      const SectionGramian to(g.a1(), g.a2());
      // The history is copied because Carry rewrites w1 and w2 in place, while f keeps the
      // original for the checks below.
      double w1 = f.w1(), w2 = f.w2();
      from.Carry(to, w1, w2);
      const double energy = from.Energy(f.w1(), f.w2());
      EXPECT_NEAR(to.Energy(w1, w2), energy, 1e-9 * energy);
      to.Carry(from, w1, w2);
      // Carrying back must restore each history value to within a relative tolerance.
      EXPECT_NEAR(w1, f.w1(), 1e-9 * std::abs(f.w1()));
      EXPECT_NEAR(w2, f.w2(), 1e-9 * std::abs(f.w2()));
    }
  }
}

TEST(SectionGramianTest, OnlyStrictlyStableFiniteDenominatorsHaveOne)
{
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    double a1, a2;
    bool valid;
  };
  // For example (0, 1) puts poles at plus and minus j, (0, -1) at plus and minus one, and (1.5,
  // 0.5) factors as (z + 1)(z + 0.5), so each has a pole on the unit circle and must be invalid.
  const Case cases[] = {
      {0.0, 0.0, true},   {-1.9, 0.95, true}, {1.9, 0.95, true}, {0.05, -0.9, true},
      {-2.0, 1.0, false}, // both poles at z = 1: a 0 Hz design
      {0.0, 1.0, false},  {0.0, -1.0, false}, {1.5, 0.5, false}, {-1.5, 0.5, false},
      {nan, 0.0, false},  {0.0, nan, false},  {inf, 0.0, false},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(SectionGramian(c.a1, c.a2).Valid(), c.valid) << "a1 " << c.a1 << ", a2 " << c.a2;
  }
}
