#pragma once

#include "platform/filters/Biquad.h"

#include <cstdint>
#include <vector>

/** Runs a block through a series of direct-form-II sections with SIMD lanes, giving the same samples,
 *  bit for bit, as stepping every section sample by sample: each section-sample performs the same
 *  operations on the same values in the same order; only independent work is reordered, and for
 *  all-pass sections a product by exactly 1 is left out and a product that step forms twice is formed
 *  once.
 *
 *  Each lane holds a section, each section one sample behind the section before it (a wavefront), so a
 *  vector step advances several sections at once. The instruction set is chosen at run time. */
class AllPassChain
{
public:
  /** Passes n samples of buffer through sections[0..count) in series, in place, and leaves each
   *  section's history as the sample-by-sample run would. Allocates nothing. Audio thread. */
  static void Process(Dsp::Biquad* sections, int count, double* buffer, int n) noexcept;

  /** The instruction sets compiled in that this processor can run (Highway target bits, best first). */
  static std::vector<std::int64_t> RunnableTargets();

  /** Restricts the run-time choice to one target (0 restores the normal choice). Tests only. */
  static void ForceTarget(std::int64_t target);

  /** The name of the instruction set that Process uses now, e.g. "AVX3". Any thread. */
  static const char* ActiveTargetName() noexcept;

  /** The name of a target bit as RunnableTargets gives it. */
  static const char* TargetName(std::int64_t target) noexcept;
};
