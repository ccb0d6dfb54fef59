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
  void Modulate(double c) noexcept
  {
    mDelaySamples = DelayFor(mModDepth, mDelayMs, SamplesPerMs(), mLength, c);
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
      at.Write(x);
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

  /** A line's running values, taken out for a block so that loops over several lines keep them in
   *  registers (stores into the rings could otherwise alias them); Keep hands them back. For a line with
   *  both options off (IsPlain), Write and Read give exactly what Process gives. */
  struct Cursor
  {
    double* ring;
    int length;
    int write;
    double delay;
    double last;
    double depth;
    double ms;
    double perMs;

    /** Modulate. */
    void Modulate(double c) noexcept { delay = DelayFor(depth, ms, perMs, length, c); }

    /** Stores the next input and moves on. */
    void Write(double x) noexcept
    {
      ring[write] = x;
      write = write >= length - 1 ? 0 : write + 1;
    }

    /** The all-pass interpolator's output once the input of this sample has been written. */
    double Read() const noexcept
    {
      // The delay is kept within [1, length - 1], so truncation is the floor here.
      const int k = static_cast<int>(delay);
      int r = write - k;
      if (r < 0)
      {
        r += length;
      }
      const int r1 = r == 0 ? length - 1 : r - 1;
      return Interpolate(Factor(k, delay), ring[r], ring[r1], last);
    }

    /** The interpolator's step from the ring entries k and k + 1 samples back and its last output. */
    static double Interpolate(double f, double back, double further, double last) noexcept
    {
      return f * back + further - f * last;
    }

    /** For a block of n samples whose delays have floors within [kLow, kHigh]: the ring unrolled from
     *  the entry kHigh samples before the write position, so that the entries Read uses for sample i,
     *  with floor k, are p[kHigh + 1 + i - k] and the one before. Points into the ring when that
     *  stretch does not wrap; otherwise copies its n + kHigh - kLow + 1 entries into scratch. Covers the
     *  block's own inputs only when they have been written (WriteBlock) beforehand. */
    const double* Window(int kLow, int kHigh, int n, double* scratch) const noexcept
    {
      const int start = write - kHigh;
      const int span = n + kHigh - kLow + 1;
      if (start >= 0 && start + span <= length)
      {
        return ring + start;
      }
      Copy(start, span, scratch);
      return scratch;
    }

    /** Copies the count entries written last, oldest first. */
    void CopyLast(int count, double* out) const noexcept { Copy(write - count, count, out); }

    /** Copies count entries from position start on (start may lie up to a ring's length before 0). */
    void Copy(int start, int count, double* out) const noexcept
    {
      const int from = start < 0 ? start + length : start;
      const int first = std::min(count, length - from);
      std::copy_n(ring + from, first, out);
      std::copy_n(ring, count - first, out + first);
    }

    /** n samples of Write. */
    void WriteBlock(const double* x, int n) noexcept
    {
      const int first = std::min(n, length - write);
      std::copy_n(x, first, ring + write);
      std::copy_n(x + first, n - first, ring);
      write = n - first > 0 ? n - first : write + first;
      write = write >= length ? 0 : write;
    }
  };

  /** The all-pass interpolator's factor for a delay and its floor k. */
  static double Factor(int k, double delay) noexcept { return k - delay + 1; }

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

  Cursor Take() const noexcept
  {
    return {mBuffer.get(), mLength,   mWriteIndex, mDelaySamples,
            mLastOutput,   mModDepth, mDelayMs,    SamplesPerMs()};
  }

  void Keep(const Cursor& at) noexcept
  {
    mWriteIndex = at.write;
    mDelaySamples = at.delay;
    mLastOutput = at.last;
  }

  bool IsPlain() const noexcept { return !mSaturate && !mNoise; }

  /** How many of the next outputs can be read ahead of their inputs (at most n), the delay moved by c[i]
   *  before sample i (c == nullptr: it stays): output i reads the inputs from floor(delay) - 1 samples
   *  before it, so floor(delay) must be at least i + 2. */
  int ReadableAhead(const double* c, int n) const noexcept
  {
    if (c == nullptr)
    {
      return std::max(0, std::min(n, static_cast<int>(mDelaySamples) - 1));
    }
    const double perMs = SamplesPerMs();
    int i = 0;
    while (i < n && static_cast<int>(DelayFor(mModDepth, mDelayMs, perMs, mLength, c[i])) >= i + 2)
    {
      ++i;
    }
    return i;
  }

  /** The same, knowing that every c[i] lies in [cLow, cHigh]: the delay rises or falls with c, so the
   *  nearest delay of the block bounds them all and most blocks need no look at each c. */
  int ReadableAhead(const double* c, int n, double cLow, double cHigh) const noexcept
  {
    const double nearest =
        DelayFor(mModDepth, mDelayMs, SamplesPerMs(), mLength, mModDepth >= 0 ? cLow : cHigh);
    if (static_cast<int>(nearest) >= n + 1)
    {
      return n;
    }
    return ReadableAhead(c, n);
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
