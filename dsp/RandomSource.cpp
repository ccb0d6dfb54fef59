#include "dsp/RandomSource.h"

#include <emmintrin.h> // SSE2, which every x86-64 processor has

namespace
{
// Constant-initialised, so a thread's first draw costs no lazy set-up.
constinit thread_local RandomSource tThreadSource;
} // namespace

RandomSource& RandomSource::ThisThread() noexcept
{
  return tThreadSource;
}

const std::uint32_t* RandomSource::DrawSums(int n, std::uint32_t* history) noexcept
{
  if (n <= 0)
  {
    return history + kDegree;
  }
  // Unrolled, the table is the sequence itself: sum j is sum j - kDegree plus sum j - kSeparation, and
  // the front entry holds the oldest of the last kDegree sums.
  static_assert(kSeparation == 3 && kDegree > 4);
  for (int k = 0; k < kDegree; ++k)
  {
    history[k] = mTable[Wrap(mFront + k)];
  }
  // Lanes 0..2 of `last` are the three newest sums; lane 3 carries a spare sum that is written one
  // past the step and overwritten by the next.
  __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(history + kDegree - kSeparation));
  for (int j = kDegree; j < kDegree + n; j += kSeparation)
  {
    last = _mm_add_epi32(last, _mm_loadu_si128(reinterpret_cast<const __m128i*>(history + j - kDegree)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(history + j), last);
  }
  const int front = Wrap(mFront + n % kDegree);
  for (int k = 0; k < kDegree; ++k)
  {
    mTable[Wrap(front + k)] = history[n + k];
  }
  mFront = front;
  mRear = Wrap(mRear + n % kDegree);
  return history + kDegree;
}
