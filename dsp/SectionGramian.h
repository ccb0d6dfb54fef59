#pragma once

/** The state Gramian of a stable direct-form-II second-order section with denominator
 *  1 + a1 z^-1 + a2 z^-2, held as its Cholesky factor L (P = L L^T). P is the covariance of the history
 *  (w1, w2) under unit white noise:
 *    p0 = (1 + a2) / ((1 - a2) ((1 + a2)^2 - a1^2)),  p1 = -a1 p0 / (1 + a2).
 *  For an all-pass section, which is lossless, s^T P^-1 s is the energy it stores: each sample adds x^2
 *  and takes away y^2. Carrying a history from one design to another through L' L^-1 keeps that energy,
 *  so a retune inside a feedback loop injects nothing, where keeping the raw history can multiply it by
 *  the ratio of the two designs' low-frequency gains. */
class SectionGramian
{
public:
  /** The factor for a denominator; not valid when the section is not strictly stable (or not finite). */
  SectionGramian(double a1, double a2) noexcept;

  /** True when the section is strictly stable and the factor finite. */
  bool Valid() const noexcept { return mValid; }

  /** s^T P^-1 s for the history s = (w1, w2). Must be valid. */
  double Energy(double w1, double w2) const noexcept;

  /** Maps a history of a section with this Gramian to the history with the same energy in a section
   *  with `to`. Both must be valid. */
  void Carry(const SectionGramian& to, double& w1, double& w2) const noexcept;

private:
  double mL11 = 0;   // sqrt(p0)
  double mRatio = 0; // l21 / l11 = -a1 / (1 + a2)
  double mL22 = 0;   // sqrt(p0 - p1^2 / p0) = 1 / sqrt(1 - a2^2)
  bool mValid = false;
};
