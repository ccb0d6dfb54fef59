#pragma once

#include "dsp/OnePoleFilter.h"
#include "dsp/RandomSource.h"

#include <cstdint>
#include <memory>

/** A spring's modulation over a block: one random draw per sample, scaled to [-1, 1] in single precision
 *  and passed through a low-pass and a high-pass, the same values as Spring::NoiseStep gives one by one.
 *  The draws and everything before the filters' recursions run over SIMD lanes. */
class ModulationNoise
{
public:
  static constexpr int kCapacity = 1024;

  /** Throws std::bad_alloc. Host thread. */
  ModulationNoise();

  /** The lowest and highest value of a block; both NaN when any value is. */
  struct Range
  {
    double low;
    double high;
  };

  /** Writes n <= kCapacity values to c, drawing n values from random; the filters move on as n steps
   *  would move them. The range starts from 0: it is what the block's delays are bounded with. Audio
   *  thread. */
  Range Generate(RandomSource& random, OnePoleFilter& lowPass, OnePoleFilter& highPass, double* c,
                 int n) noexcept;

  /** The single-precision scaling of a draw to [-1, 1], offset from zero, as a double. */
  static double Scale(int draw) noexcept
  {
    const float u = static_cast<float>(draw) / static_cast<float>(RandomSource::kMax / 2);
    return static_cast<double>(u) - 1 + 1e-23;
  }

private:
  std::unique_ptr<std::uint32_t[]> mSums;
};
