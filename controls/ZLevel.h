#pragma once

#include <cmath>

/** Level arithmetic the controls share. */
class ZLevel
{
public:
  /** Time constants of the meters' smoothing, in seconds: an almost instant rise and a slow fall. */
  static constexpr double kRiseTime = 0.0015;
  static constexpr double kFallTime = 0.3;

  /** The shown level moved one drawn frame toward the target, with the fall's time constant when falling,
   *  else the rise's. A surface without a frame rate (0 or below) has no frames to smooth over: the target
   *  at once. */
  static double Smoothed(double shown, double target, bool falling, int fps) noexcept
  {
    const double c = fps > 0 ? std::exp(-1. / ((falling ? kFallTime : kRiseTime) * fps)) : 0.;
    return (1. - c) * target + c * shown;
  }

  /** 20 log10 |amplitude|: minus infinity for silence, not a number for not a number. */
  static double AmplitudeToDb(double amplitude) noexcept
  {
    return std::log(std::fabs(amplitude)) * kDbPerNeper;
  }

private:
  // 20 x log10(e): natural logarithm to decibels.
  static constexpr double kDbPerNeper = 8.685889638065037;
};
