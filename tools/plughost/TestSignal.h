#pragma once

#include "WavFile.h"

namespace vchost
{
/** The built-in input: a few decaying plucks at different pitches, then a single-sample click, then
 *  silence for the tail. Deterministic. */
class TestSignal
{
public:
  static WavFile Make(int sampleRate, int channels, double seconds = 6.0);
};
} // namespace vchost
