#pragma once

#include "dsp/OnePoleFilter.h"
#include "dsp/RandomSource.h"
#include "dsp/SpringDelayLine.h"

#include <cstdint>
#include <memory>

/** A spring's modulation over a block and the delays it sets. One random draw per sample, scaled to
 *  [-1, 1] in single precision and passed through a low-pass and a high-pass (the values Spring's
 *  per-sample step gives one by one); then, for each modulated line and sample, the line's delay moved
 *  by that value as Cursor::Modulate moves it, as its floor k and the interpolation factor f that
 *  Cursor::Read forms. The draws, the scaling, the low-pass's feed-forward terms and the delays run over
 *  SIMD lanes; only the filters' recursions go sample by sample, with the delays of the samples before
 *  worked out in their shadow. */
class SpringModulation
{
public:
  static constexpr int kLines = 3;
  /** Samples per block; a constant, so that one pointer and fixed offsets reach every line's taps. */
  static constexpr int kCapacity = 1024;

  /** Throws std::bad_alloc. Host thread. */
  SpringModulation();

  /** What a block's modulation spans: its lowest and highest value (both NaN when any value is), and
   *  bounds on each line's floors over the whole block. */
  struct Range
  {
    double low;
    double high;
    int kLow[kLines];
    int kHigh[kLines];
  };

  /** Writes n (0 < n <= kCapacity) values to c, drawing n values from random, and the taps of the lines
   *  at `lines` for each; the filters move on as n steps would move them. The value range starts from 0:
   *  it bounds line C's delays. Audio thread. */
  Range Generate(RandomSource& random, OnePoleFilter& lowPass, OnePoleFilter& highPass,
                 const SpringDelayLine::Cursor (&lines)[kLines], double* c, int n) noexcept;

  /** Line l's interpolation factors and floors start at F() + l * kCapacity and K() + l * kCapacity. */
  const double* F() const noexcept { return mF.get(); }
  const std::int32_t* K() const noexcept { return mK.get(); }

  /** The two filters' recursions as a block runs them: the low-pass's feedback, the high-pass's
   *  coefficients, their running values, and what the values so far span. */
  struct Recursion
  {
    double a1, b0, b1, a1High;
    double y, x1, z; // the low-pass's output, the high-pass's input and output
    double low, high;
    bool nan;

    /** The next value from the low-pass's feed-forward term t: (b0 x + b1 x1) + a1 y1 for each
     *  filter, as OnePoleFilter::Step forms it. */
    double Step(double t) noexcept
    {
      y = t + a1 * y;
      const double u = y + 1e-23;
      z = b0 * u + b1 * x1 + a1High * z;
      x1 = u;
      return z;
    }
  };

  /** The single-precision scaling of a draw to [-1, 1], offset from zero, as a double. */
  static double Scale(int draw) noexcept
  {
    const float u = static_cast<float>(draw) / static_cast<float>(RandomSource::kMax / 2);
    return static_cast<double>(u) - 1 + 1e-23;
  }

private:
  std::unique_ptr<std::uint32_t[]> mSums;
  std::unique_ptr<double[]> mF;
  std::unique_ptr<std::int32_t[]> mK;
};
