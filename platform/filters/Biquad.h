#pragma once

#include <cmath>
#include <numbers>

namespace Dsp
{

/** One second-order section run in direct form II, in place. Coefficients are stored divided by a0.
 *  Before its first setup a section passes its input through (plus the state offset). */
class Biquad
{
public:
  /** Added to the state recursion's input at every sample, so long silent tails stay out of denormals. */
  static constexpr double kStateOffset = 1e-25;

  /** Runs n samples of buf through the section in place. Audio thread. */
  void process(int n, double* buf) noexcept
  {
    for (int i = 0; i < n; ++i)
    {
      buf[i] = step(buf[i]);
    }
  }

  /** One sample through the section. Audio thread. */
  double step(double in) noexcept
  {
    const double w = in + kStateOffset - mA1 * mW1 - mA2 * mW2;
    const double out = mB0 * w + mB1 * mW1 + mB2 * mW2;
    mW2 = mW1;
    mW1 = w;
    return out;
  }

  /** Clears the history; the coefficients stay. */
  void reset() noexcept { mW1 = mW2 = 0.0; }

  /** The state recursion's last two values, newest first. */
  double w1() const noexcept { return mW1; }
  double w2() const noexcept { return mW2; }

  /** Replaces the history, newest first; the coefficients stay. */
  void setHistory(double w1, double w2) noexcept
  {
    mW1 = w1;
    mW2 = w2;
  }

  double b0() const noexcept { return mB0; }
  double b1() const noexcept { return mB1; }
  double b2() const noexcept { return mB2; }
  double a1() const noexcept { return mA1; }
  double a2() const noexcept { return mA2; }

protected:
  /** The cookbook's shared terms for a normalised frequency (Hz / sample rate) and a Q. */
  struct Angle
  {
    double cosW0;
    double alpha;
  };

  static Angle angle(double normFreq, double q) noexcept
  {
    const double w0 = 2 * std::numbers::pi * normFreq;
    return {std::cos(w0), std::sin(w0) / (2 * q)};
  }

  /** Installs a design; the history is left alone so a running filter can be retuned without a click. */
  void setCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) noexcept
  {
    mB0 = b0 / a0;
    mB1 = b1 / a0;
    mB2 = b2 / a0;
    mA1 = a1 / a0;
    mA2 = a2 / a0;
  }

private:
  double mB0 = 1.0;
  double mB1 = 0.0;
  double mB2 = 0.0;
  double mA1 = 0.0;
  double mA2 = 0.0;
  double mW1 = 0.0;
  double mW2 = 0.0;
};

} // namespace Dsp
