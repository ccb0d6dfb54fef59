#pragma once

#include "dsp/SpringDelayLine.h"

#include <cstdint>
#include <memory>

/** The modulated delays of a spring's lines over a block, worked out ahead with the widest instructions
 *  the processor has: for line l and sample i, the delay moved by the sample's modulation as
 *  Cursor::Modulate moves it, as its floor k and the interpolation factor f that Cursor::Read forms
 *  from it. They depend on nothing the lines compute, so only the reads and the interpolators'
 *  recursions stay in the caller's per-sample loops. */
class DelayTaps
{
public:
  static constexpr int kLines = 3;
  /** Samples per line; a constant, so that one pointer and fixed offsets reach every line. */
  static constexpr int kCapacity = 1024;

  /** Throws std::bad_alloc. Host thread. */
  DelayTaps();

  /** The lowest and highest floor of each line over a block. */
  struct Bounds
  {
    int low[kLines];
    int high[kLines];
  };

  /** The delays of the kLines lines at `lines` for their next n samples (0 < n <= kCapacity), moved by
   *  c[i]. Audio thread. */
  Bounds Compute(const SpringDelayLine::Cursor (&lines)[kLines], const double* c, int n) noexcept;

  /** Line l's interpolation factors and floors start at F() + l * kCapacity and K() + l * kCapacity. */
  const double* F() const noexcept { return mF.get(); }
  const std::int32_t* K() const noexcept { return mK.get(); }

private:
  std::unique_ptr<double[]> mF;
  std::unique_ptr<std::int32_t[]> mK;
};
