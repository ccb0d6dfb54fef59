#pragma once

#include "dsp/OnePoleFilter.h"
#include "platform/filters/Biquad.h"

#include <cstdint>

/** A sub-block of a spring's block engine up to the long bank: lines C and D read over the sub-block,
 *  the short loop through the short bank, and the long loop's input through the input high-pass. The
 *  reads and the high-pass are recursions that wait on their own latency; they run inside the short
 *  bank's wavefront steps (reads as its inputs, the high-pass on its outputs), whose chain of sections
 *  leaves the pipes room for them. Every value is the one the per-sample step forms. */
class SpringShortLoop
{
public:
  /** The short bank's input: the input less the short loop's feedback. */
  static double ShortLoopInput(double x, double h, double shortLoopOut) noexcept
  {
    return x - h * shortLoopOut;
  }

  /** The input high-pass's input: the input less the long loop's feedback, plus a tenth of the short
   *  bank's output; the offset keeps a silent loop out of denormals. */
  static double LongLoopInput(double x, double h, double shortBankOut, double longLoopOut) noexcept
  {
    return (0.1 * shortBankOut + (x - h * longLoopOut)) + 1e-23;
  }

  /** One sub-block of n samples. Arrays with a leading entry hold at [0] the value the previous
   *  sub-block left and get the sub-block's values at [1..n]. */
  struct Block
  {
    const double* x; // the spring's input
    int n;
    double h; // the loops' feedback factor
    // Line C, read through its window (see SpringDelayLine::Cursor::Window): entry back - 1 and back for
    // sample i, back = zeroC + i - k[i], with the interpolation factor f[i]; its last output.
    const double* entriesC;
    int zeroC;
    const std::int32_t* k;
    const double* f;
    double lastC;
    // Line D, unmodulated: entries i and i - 1 for sample i, factor fD; its last output.
    const double* entriesD;
    double fD;
    double lastD;
    double* longLoop;      // line C's outputs, with a leading entry
    double* shortLoop;     // line D's outputs, with a leading entry
    double* shortBank;     // the short bank's outputs, with a leading entry
    Dsp::Biquad* sections; // the short bank's running stages
    int count;
    OnePoleFilter inputHighPass;
    double* m; // the long loop's input, n samples
  };

  /** Runs the block and leaves the lines' last outputs and the high-pass in it. Allocates nothing.
   *  Audio thread. */
  static void Run(Block& block) noexcept;
};
