#pragma once

/** A first-order section as a plain record: y = b0 x + b1 x1 + a1 y1. All zero, it outputs 0. */
struct OnePoleFilter
{
  double b0 = 0.0;
  double b1 = 0.0;
  double a1 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;

  /** One sample through the section. Audio thread. */
  double Step(double x) noexcept
  {
    const double y = b0 * x + b1 * x1 + a1 * y1;
    x1 = x;
    y1 = y;
    return y;
  }
};
