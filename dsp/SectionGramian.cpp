#include "dsp/SectionGramian.h"

#include <cmath>

SectionGramian::SectionGramian(double a1, double a2) noexcept
{
  // Strictly inside the stability triangle: |a2| < 1 and |a1| < 1 + a2 (false for NaN).
  if (!(a2 < 1 && a2 > -1 && a1 < 1 + a2 && -a1 < 1 + a2))
  {
    return;
  }
  // (1 + a2)^2 - a1^2 in factors, so low sections, where both factors are small, keep their precision.
  const double p0 = (1 + a2) / ((1 - a2) * ((1 + a2 - a1) * (1 + a2 + a1)));
  mL11 = std::sqrt(p0);
  mRatio = -a1 / (1 + a2);
  mL22 = 1 / std::sqrt((1 - a2) * (1 + a2));
  mValid = std::isfinite(mL11) && std::isfinite(mL22) && mL11 > 0;
}

double SectionGramian::Energy(double w1, double w2) const noexcept
{
  const double z1 = w1 / mL11;
  const double z2 = (w2 - mRatio * w1) / mL22;
  return z1 * z1 + z2 * z2;
}

void SectionGramian::Carry(const SectionGramian& to, double& w1, double& w2) const noexcept
{
  // z = L^-1 s, then s' = L' z.
  const double z1 = w1 / mL11;
  const double z2 = (w2 - mRatio * w1) / mL22;
  w1 = to.mL11 * z1;
  w2 = to.mRatio * w1 + to.mL22 * z2;
}
