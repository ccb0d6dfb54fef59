#pragma once

#include "platform/filters/Biquad.h"

namespace Dsp
{

/** Cookbook low-pass. Only single-section designs exist in this kit. */
template <int Stages>
class BiquadLowPass : public Biquad
{
  static_assert(Stages == 1, "only one-stage designs are provided");

public:
  /** Retunes to normFreq (Hz / sample rate) with the given Q; the history is kept. Any thread that owns
   *  the filter while it is not processing. */
  void setup(double normFreq, double q) noexcept
  {
    const Angle t = angle(normFreq, q);
    const double oneMinusCos = 1 - t.cosW0;
    setCoefficients(oneMinusCos / 2, oneMinusCos, oneMinusCos / 2, 1 + t.alpha, -2 * t.cosW0, 1 - t.alpha);
  }
};

} // namespace Dsp
