/*
 * Builds the ring and generator seed, retunes the input low-passes and the clamped delay, and
 * Clear zeroes state while write position, delay and options stay.
 */
#include "dsp/SpringDelayLine.h"

#include <algorithm>
#include <ctime>

SpringDelayLine::SpringDelayLine() : mBuffer(std::make_unique<double[]>(kLength))
{
  RandomSource::ThisThread().Seed(static_cast<unsigned>(std::time(nullptr)));
}

void SpringDelayLine::SetSampleRate(int fs) noexcept
{
  const double rate = fs;
  mPreLowPass1.setup(9688.04323504 / rate, 0.549063373606);
  mPreLowPass2.setup(6354.69849804 / rate, 0.790569415042);
}

void SpringDelayLine::SetDelay(double ms) noexcept
{
  mDelayMs = ms;
  // Ring length over 1000 samples per ms: 10 ms gives 441 samples at any rate, clamped to [1,
  // length - 1].
  mDelaySamples = ClampDelay(SamplesPerMs() * ms, mLength);
}

void SpringDelayLine::Clear() noexcept
{
  std::fill_n(mBuffer.get(), mLength, 0.0);
  mLastOutput = 0.0;
  mPreLowPass1.reset();
  mPreLowPass2.reset();
}
