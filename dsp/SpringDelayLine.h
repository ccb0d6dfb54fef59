#pragma once

#include "dsp/RandomSource.h"
#include "platform/filters/BiquadLowPass.h"

#include <cmath>
#include <memory>

/** A modulated fractional delay: a fixed ring of samples read through a first-order all-pass
 *  interpolator. Optionally low-passes and saturates its input and adds a faint noise floor to its
 *  output; the owning spring switches both off when it first recalculates. */
class SpringDelayLine
{
public:
  /** Allocates and zero-fills the ring and seeds the constructing thread's generator with the time.
   *  Throws std::bad_alloc when the ring cannot be had. Host thread. */
  SpringDelayLine();

  // The ring is owned by exactly one line and the spring holds lines by value: never copied or moved.
  SpringDelayLine(const SpringDelayLine&) = delete;
  SpringDelayLine& operator=(const SpringDelayLine&) = delete;
  SpringDelayLine(SpringDelayLine&&) = delete;
  SpringDelayLine& operator=(SpringDelayLine&&) = delete;
  ~SpringDelayLine() = default;

  /** Retunes the two input filters for rate fs; histories, ring and options stay. Recalculating thread. */
  void SetSampleRate(int fs) noexcept;

  /** Sets the nominal delay in milliseconds (44.1 samples per ms at every rate). Recalculating thread. */
  void SetDelay(double ms) noexcept;

  /** Zeroes the ring, the interpolator and the input filters' histories; the write position, delay and
   *  options stay. Fills without allocating. Audio thread. */
  void Clear() noexcept;

  /** Moves the delay to mModDepth * c milliseconds away from the nominal one. Audio thread. */
  void Modulate(double c) noexcept
  {
    mDelaySamples = ClampDelay((mModDepth * c + mDelayMs) * SamplesPerMs());
  }

  /** Passes n samples through the line in place. Audio thread. */
  void Process(double* buffer, int n) noexcept
  {
    if (mSaturate)
    {
      mPreLowPass1.process(n, buffer);
      mPreLowPass2.process(n, buffer);
    }
    for (int i = 0; i < n; ++i)
    {
      double x = buffer[i];
      if (mSaturate)
      {
        x = Saturate(x);
        buffer[i] = x;
      }
      mBuffer[mWriteIndex] = x;
      mWriteIndex = mWriteIndex >= mLength - 1 ? 0 : mWriteIndex + 1;

      // The delay is kept within [1, mLength - 1], so truncation is the floor here.
      const int k = static_cast<int>(mDelaySamples);
      const double f = k - mDelaySamples + 1;
      int r = mWriteIndex - k;
      if (r < 0)
      {
        r += mLength;
      }
      const int r1 = r == 0 ? mLength - 1 : r - 1;
      double y = f * mBuffer[r] + mBuffer[r1] - f * mLastOutput;
      buffer[i] = y;
      if (mNoise)
      {
        y = buffer[i] + NoiseSample() * kNoiseAmplitude;
        buffer[i] = y;
      }
      mLastOutput = y;
    }
  }

  /** The input saturation: soft clipping between -12 dB and +12 dB of gain. */
  static double Saturate(double x) noexcept { return std::tanh(0.251189 * x) * 3.98107; }

  double DelaySamples() const noexcept { return mDelaySamples; }
  double DelayMs() const noexcept { return mDelayMs; }
  int WriteIndex() const noexcept { return mWriteIndex; }
  double LastOutput() const noexcept { return mLastOutput; }
  int Length() const noexcept { return mLength; }

  // Written directly by the owning spring when it recalculates.
  bool mSaturate = true;
  bool mNoise = true;

private:
  static constexpr int kLength = 44100;
  /** -88 dB. */
  static constexpr double kNoiseAmplitude = 3.981071705535769e-05;

  double SamplesPerMs() const noexcept { return mLength / 1000.0; }

  /** Keeps ring reads in bounds whatever delay is asked for (NaN included); every delay the spring asks
   *  for in its working ranges lies well inside, so it is never touched there. */
  double ClampDelay(double samples) const noexcept
  {
    if (!(samples >= 1.0))
    {
      return 1.0;
    }
    const double longest = mLength - 1;
    return samples > longest ? longest : samples;
  }

  /** Uniform over [-1, 1], computed in single precision. */
  static float NoiseSample() noexcept
  {
    const int r = RandomSource::ThisThread().Next();
    return static_cast<float>(r) / static_cast<float>(RandomSource::kMax / 2) - 1.0f;
  }

  int mLength = kLength;
  int mWriteIndex = 0;
  double mDelaySamples = 144.70667946;
  std::unique_ptr<double[]> mBuffer;
  double mLastOutput = 0.0;
  double mDelayMs = 3.2813306;

public:
  double mModDepth = 1.5;

private:
  Dsp::BiquadLowPass<1> mPreLowPass1;
  Dsp::BiquadLowPass<1> mPreLowPass2;
};
