#pragma once

#include "dsp/RandomSource.h"
#include "platform/filters/BiquadLowPass.h"

#include <algorithm>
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
  void Modulate(double c) noexcept { mDelaySamples = ModulatedDelay(c); }

  /** The delay in samples that Modulate(c) sets. */
  double ModulatedDelay(double c) const noexcept
  {
    return DelayFor(mModDepth, mDelayMs, SamplesPerMs(), mLength, c);
  }

  /** Passes n samples through the line in place. Audio thread. */
  void Process(double* buffer, int n) noexcept
  {
    if (mSaturate)
    {
      mPreLowPass1.process(n, buffer);
      mPreLowPass2.process(n, buffer);
    }
    Cursor at = Take();
    for (int i = 0; i < n; ++i)
    {
      double x = buffer[i];
      if (mSaturate)
      {
        x = Saturate(x);
        buffer[i] = x;
      }
      at.ring[at.write] = x;
      at.Advance();
      double y = at.Read();
      buffer[i] = y;
      if (mNoise)
      {
        y = buffer[i] + NoiseSample() * kNoiseAmplitude;
        buffer[i] = y;
      }
      at.last = y;
    }
    Keep(at);
  }

  // Block operations for a line with both options off (IsPlain), for an owner that runs its loops over
  // blocks. They give exactly the samples that Modulate and Process give one sample at a time.

  bool IsPlain() const noexcept { return !mSaturate && !mNoise; }

  /** Passes n samples through the line in place, modulated by c[i] before sample i. Audio thread. */
  void ProcessModulated(double* buffer, const double* c, int n) noexcept
  {
    Cursor at = Take();
    const double depth = mModDepth, ms = mDelayMs, perMs = SamplesPerMs();
    for (int i = 0; i < n; ++i)
    {
      at.delay = DelayFor(depth, ms, perMs, at.length, c[i]);
      at.ring[at.write] = buffer[i];
      at.Advance();
      at.last = at.Read();
      buffer[i] = at.last;
    }
    Keep(at);
  }

  /** How many of the next outputs can be read before their inputs are written (at most n): output i
   *  reads the inputs from floor(delay) - 1 samples before it, so floor(delay) must be at least i + 2.
   *  c as for ReadAhead. */
  int ReadableAhead(const double* c, int n) const noexcept
  {
    if (c == nullptr)
    {
      return std::max(0, std::min(n, static_cast<int>(mDelaySamples) - 1));
    }
    const double depth = mModDepth, ms = mDelayMs, perMs = SamplesPerMs();
    int i = 0;
    while (i < n && static_cast<int>(DelayFor(depth, ms, perMs, mLength, c[i])) >= i + 2)
    {
      ++i;
    }
    return i;
  }

  /** The next n outputs, modulated by c[i] before sample i (c == nullptr: the delay stays), for inputs
   *  that Write gives afterwards; n must not exceed ReadableAhead(c, n). Audio thread. */
  void ReadAhead(const double* c, double* out, int n) noexcept
  {
    Cursor at = Take();
    const double depth = mModDepth, ms = mDelayMs, perMs = SamplesPerMs();
    for (int i = 0; i < n; ++i)
    {
      if (c != nullptr)
      {
        at.delay = DelayFor(depth, ms, perMs, at.length, c[i]);
      }
      at.Advance();
      at.last = at.Read();
      out[i] = at.last;
    }
    // The reads moved the write position on as if the inputs were written; Write moves it again.
    at.write = mWriteIndex;
    Keep(at);
  }

  /** Writes the n inputs whose outputs ReadAhead gave. Audio thread. */
  void Write(const double* in, int n) noexcept
  {
    Cursor at = Take();
    for (int i = 0; i < n; ++i)
    {
      at.ring[at.write] = in[i];
      at.Advance();
    }
    Keep(at);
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

  /** The running values, copied out for a block so that they stay in registers. */
  struct Cursor
  {
    double* ring;
    int length;
    int write;
    double delay;
    double last;

    void Advance() noexcept { write = write >= length - 1 ? 0 : write + 1; }

    /** The all-pass interpolator's output once the input of this sample has been written. */
    double Read() const noexcept
    {
      // The delay is kept within [1, length - 1], so truncation is the floor here.
      const int k = static_cast<int>(delay);
      const double f = k - delay + 1;
      int r = write - k;
      if (r < 0)
      {
        r += length;
      }
      const int r1 = r == 0 ? length - 1 : r - 1;
      return f * ring[r] + ring[r1] - f * last;
    }
  };

  Cursor Take() const noexcept { return {mBuffer.get(), mLength, mWriteIndex, mDelaySamples, mLastOutput}; }

  void Keep(const Cursor& at) noexcept
  {
    mWriteIndex = at.write;
    mDelaySamples = at.delay;
    mLastOutput = at.last;
  }

  /** The delay for modulation c: depth * c milliseconds from the nominal ms, in ring samples. */
  static double DelayFor(double depth, double ms, double perMs, int length, double c) noexcept
  {
    return ClampDelay((depth * c + ms) * perMs, length);
  }

  /** Keeps ring reads in bounds whatever delay is asked for (NaN included); every delay the spring asks
   *  for in its working ranges lies well inside, so it is never touched there. */
  static double ClampDelay(double samples, int length) noexcept
  {
    if (!(samples >= 1.0))
    {
      return 1.0;
    }
    const double longest = length - 1;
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
