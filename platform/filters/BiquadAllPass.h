#pragma once

#include "platform/filters/Biquad.h"

namespace Dsp
{

/** Cookbook all-pass. Only single-section designs exist in this kit. */
template <int Stages>
class BiquadAllPass : public Biquad
{
  static_assert(Stages == 1, "only one-stage designs are provided");

public:
  /** Retunes to normFreq (Hz / sample rate) with the given Q; the history is kept. Any thread that owns
   *  the filter while it is not processing. */
  void setup(double normFreq, double q) noexcept
  {
    const Angle t = angle(normFreq, q);
    setCoefficients(1 - t.alpha, -2 * t.cosW0, 1 + t.alpha, 1 + t.alpha, -2 * t.cosW0, 1 - t.alpha);
  }
};

} // namespace Dsp
