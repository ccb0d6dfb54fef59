#pragma once

#include "platform/filters/Biquad.h"

#include <cmath>

namespace Dsp
{

/** Cookbook peaking equaliser. Only single-section designs exist in this kit. */
template <int Stages>
class BiquadPeak : public Biquad
{
  static_assert(Stages == 1, "only one-stage designs are provided");

public:
  /** Retunes to normFreq (Hz / sample rate), gainDb at the centre, and the given Q; the history is kept.
   *  Any thread that owns the filter while it is not processing. */
  void setup(double normFreq, double gainDb, double q) noexcept
  {
    const Angle t = angle(normFreq, q);
    const double a = std::pow(10.0, gainDb / 40);
    setCoefficients(1 + t.alpha * a, -2 * t.cosW0, 1 - t.alpha * a, 1 + t.alpha / a, -2 * t.cosW0,
                    1 - t.alpha / a);
  }
};

} // namespace Dsp
