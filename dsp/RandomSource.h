#pragma once

#include <array>
#include <cstdint>

/** The additive lagged-Fibonacci generator (lags 3 and 31) that the platform's rand() uses, reproduced
 *  so that the audio thread draws without the C library's lock. For the same seed it yields the same
 *  sequence as srand()/rand(); values lie in [0, kMax] with kMax equal to RAND_MAX.
 *
 *  Every thread has its own generator (ThisThread()), which starts as rand() does before any srand(),
 *  that is as if seeded with 1. Seeding acts on the calling thread's generator only: a delay line built
 *  on a host thread seeds that thread's generator, while the springs draw from the generator of the
 *  thread that processes them. A test that wants a reproducible render seeds on the processing thread,
 *  after building the springs. */
class RandomSource
{
public:
  static constexpr int kMax = 2147483647;

  constexpr RandomSource() noexcept { Seed(1); }

  /** Restarts the sequence, as srand(seed) does. Owner thread. */
  constexpr void Seed(unsigned seed) noexcept
  {
    // The table is filled by the minimal-standard multiplicative generator (16807 mod 2^31 - 1),
    // computed with Schrage's split so nothing overflows 32 bits.
    std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1u : seed);
    mTable[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < kDegree; ++i)
    {
      const std::int32_t hi = word / 127773;
      const std::int32_t lo = word % 127773;
      word = 16807 * lo - 2836 * hi;
      if (word < 0)
      {
        word += 2147483647;
      }
      mTable[i] = static_cast<std::uint32_t>(word);
    }
    mFront = kSeparation;
    mRear = 0;
    for (int i = 0; i < 10 * kDegree; ++i)
    {
      Next();
    }
  }

  /** The next value in [0, kMax], as rand() would return it. Owner thread. */
  constexpr int Next() noexcept
  {
    int result = 0;
    Draw(1, [&](int, int value) { result = value; });
    return result;
  }

  /** The next n values, as n calls of Next() give them, handed to sink(i, value) in order. The
   *  positions stay in registers meanwhile (written back through `this`, every store into the table
   *  could change them), so drawing a block costs a fraction of drawing value by value. Owner thread. */
  template <class Sink>
  constexpr void Draw(int n, Sink&& sink) noexcept
  {
    int front = mFront;
    int rear = mRear;
    for (int i = 0; i < n; ++i)
    {
      const std::uint32_t sum = mTable[front] + mTable[rear];
      mTable[front] = sum;
      front = front + 1 == kDegree ? 0 : front + 1;
      rear = rear + 1 == kDegree ? 0 : rear + 1;
      sink(i, static_cast<int>(sum >> 1));
    }
    mFront = front;
    mRear = rear;
  }

  /** Room DrawSums needs for a block of n: the kDegree sums before it, the block, and the slack its
   *  vector steps write past the end. */
  static constexpr int HistorySize(int n) noexcept { return kDegree + n + 4; }

  /** The next n values as Draw gives them, kSeparation at a time over SIMD lanes (each sum needs the
   *  one kSeparation before it). Returns where the sums start in history: value i is sums[i] >> 1, and
   *  sums[-1] is the sum before the block. Owner thread. */
  const std::uint32_t* DrawSums(int n, std::uint32_t* history) noexcept;

  /** The calling thread's generator. Any thread; no lock, no allocation. */
  static RandomSource& ThisThread() noexcept;

private:
  static constexpr int kDegree = 31;

  static constexpr int Wrap(int at) noexcept { return at >= kDegree ? at - kDegree : at; }

  static constexpr int kSeparation = 3;

  std::array<std::uint32_t, kDegree> mTable{};
  int mFront = kSeparation;
  int mRear = 0;
};
