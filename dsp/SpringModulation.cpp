// Compiled once per instruction set (Highway's foreach_target), like the all-pass chain, and forced with
// it. Each lane repeats the scalar operations of SpringModulation::Scale, OnePoleFilter::Step and
// SpringDelayLine::DelayFor and Factor, so every value is the same bit for bit.
#include "dsp/SpringModulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/SpringModulation.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace vc_dsp
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using DI = hn::Rebind<std::int32_t, D>;

/** The feed-forward terms b0 g[i] + b1 g[i - 1] of the low-pass into t[i] for i in [1, n), g the scaled
 *  draws (g[i] from sums[i] >> 1; sums[-1] is the draw before). */
void FeedForward(const std::uint32_t* sums, int n, double b0, double b1, double* t)
{
  const D d;
  const hn::Rebind<std::uint32_t, D> du;
  const hn::Rebind<float, D> df;
  const int lanes = static_cast<int>(hn::Lanes(d));
  // Division by a power of two is multiplication by its exact reciprocal, as the compiler forms it too.
  static_assert(static_cast<float>(RandomSource::kMax / 2) == 1073741824.0f);
  const auto reciprocal = hn::Set(df, 1.0f / 1073741824.0f);
  const auto one = hn::Set(d, 1.0);
  const auto offset = hn::Set(d, 1e-23);
  const auto vb0 = hn::Set(d, b0);
  const auto vb1 = hn::Set(d, b1);
  const auto scaled = [&](const std::uint32_t* at)
  {
    const auto draws = hn::BitCast(DI(), hn::ShiftRight<1>(hn::LoadU(du, at)));
    return hn::Add(hn::Sub(hn::PromoteTo(d, hn::Mul(hn::ConvertTo(df, draws), reciprocal)), one), offset);
  };
  int i = 1;
  for (; i + lanes <= n; i += lanes)
  {
    hn::StoreU(hn::Add(hn::Mul(vb0, scaled(sums + i)), hn::Mul(vb1, scaled(sums + i - 1))), d, t + i);
  }
  for (; i < n; ++i)
  {
    t[i] = b0 * SpringModulation::Scale(static_cast<int>(sums[i] >> 1)) +
           b1 * SpringModulation::Scale(static_cast<int>(sums[i - 1] >> 1));
  }
}

/** One line's delays over lanes of modulation values. */
struct LineLanes
{
  hn::Vec<D> depth, ms, perMs, longest;
  double* f;
  std::int32_t* k;

  LineLanes(const SpringDelayLine::Cursor& at, double* fOut, std::int32_t* kOut)
      : depth(hn::Set(D(), at.depth)), ms(hn::Set(D(), at.ms)), perMs(hn::Set(D(), at.perMs)),
        longest(hn::Set(D(), static_cast<double>(at.length - 1))), f(fOut), k(kOut)
  {
  }

  HWY_INLINE void Step(hn::Vec<D> c, int i) const
  {
    const D d;
    const auto one = hn::Set(d, 1.0);
    const auto samples = hn::Mul(hn::Add(hn::Mul(depth, c), ms), perMs);
    const auto atLeastOne = hn::IfThenElse(hn::Ge(samples, one), samples, one); // NaN gives 1
    const auto delay = hn::IfThenElse(hn::Gt(atLeastOne, longest), longest, atLeastOne);
    const auto floor = hn::DemoteTo(DI(), delay); // truncates
    hn::StoreU(floor, DI(), k + i);
    hn::StoreU(hn::Add(hn::Sub(hn::PromoteTo(d, floor), delay), one), d, f + i);
  }
};

/** c[i] holds the low-pass's feed-forward terms on entry and the modulation on return; the taps of each
 *  vector of samples are worked out while the recursions go on with the next. */
void Modulate(SpringModulation::Recursion& recursion, const SpringDelayLine::Cursor* lines, double* c, int n,
              double* f, std::int32_t* k)
{
  const D d;
  constexpr int kCap = SpringModulation::kCapacity;
  static_assert(SpringModulation::kLines == 3);
  const LineLanes a(lines[0], f, k), b(lines[1], f + kCap, k + kCap),
      cc(lines[2], f + 2 * kCap, k + 2 * kCap);
  SpringModulation::Recursion s = recursion; // in registers: stores into c could alias
  const int lanes = static_cast<int>(hn::Lanes(d));
  // The extremes and any NaN go with the taps, off the recursions' loop.
  auto low = hn::Set(d, s.low), high = hn::Set(d, s.high);
  auto nan = hn::IsNaN(low);
  const auto taps = [&](int at)
  {
    const auto values = hn::LoadU(d, c + at);
    low = hn::Min(low, values);
    high = hn::Max(high, values);
    nan = hn::Or(nan, hn::IsNaN(values));
    a.Step(values, at);
    b.Step(values, at);
    cc.Step(values, at);
  };
  // The taps trail the recursions by kLag vectors: a vector load of values just stored one by one would
  // wait for the stores to reach the cache.
  constexpr int kLag = 2;
  int i = 0;
  for (; i + lanes <= n; i += lanes)
  {
    for (int j = 0; j < lanes; ++j)
    {
      c[i + j] = s.Step(c[i + j]);
    }
    if (i >= kLag * lanes)
    {
      taps(i - kLag * lanes);
    }
  }
  for (int at = std::max(0, i - kLag * lanes); at + lanes <= i; at += lanes)
  {
    taps(at);
  }
  s.low = hn::GetLane(hn::MinOfLanes(d, low));
  s.high = hn::GetLane(hn::MaxOfLanes(d, high));
  s.nan = s.nan || !hn::AllFalse(d, nan);
  for (; i < n; ++i)
  {
    c[i] = s.Step(c[i]);
    s.low = std::min(s.low, c[i]);
    s.high = std::max(s.high, c[i]);
    s.nan |= c[i] != c[i];
    for (int l = 0; l < SpringModulation::kLines; ++l)
    {
      const SpringDelayLine::Cursor& at = lines[l];
      const double delay = SpringDelayLine::DelayFor(at.depth, at.ms, at.perMs, at.length, c[i]);
      const int floor = static_cast<int>(delay);
      k[l * kCap + i] = floor;
      f[l * kCap + i] = SpringDelayLine::Factor(floor, delay);
    }
  }
  recursion = s;
}

} // namespace HWY_NAMESPACE
} // namespace vc_dsp
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vc_dsp
{
HWY_EXPORT(FeedForward);
HWY_EXPORT(Modulate);
} // namespace vc_dsp

SpringModulation::SpringModulation()
    : mSums(
          std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(RandomSource::HistorySize(kCapacity)))),
      mF(std::make_unique<double[]>(static_cast<std::size_t>(kLines) * kCapacity)),
      mK(std::make_unique<std::int32_t[]>(static_cast<std::size_t>(kLines) * kCapacity))
{
}

SpringModulation::Range SpringModulation::Generate(RandomSource& random, OnePoleFilter& lowPass,
                                                   OnePoleFilter& highPass,
                                                   const SpringDelayLine::Cursor (&lines)[kLines], double* c,
                                                   int n) noexcept
{
  const std::uint32_t* const sums = random.DrawSums(n, mSums.get());
  // The low-pass's feed-forward terms go into c first; the first has the filter's own previous input.
  c[0] = lowPass.b0 * Scale(static_cast<int>(sums[0] >> 1)) + lowPass.b1 * lowPass.x1;
  HWY_DYNAMIC_DISPATCH(vc_dsp::FeedForward)(sums, n, lowPass.b0, lowPass.b1, c);
  Recursion recursion{lowPass.a1,  highPass.b0, highPass.b1, highPass.a1, lowPass.y1,
                      highPass.x1, highPass.y1, 0.0,         0.0,         false};
  HWY_DYNAMIC_DISPATCH(vc_dsp::Modulate)(recursion, lines, c, n, mF.get(), mK.get());
  lowPass.x1 = Scale(static_cast<int>(sums[n - 1] >> 1));
  lowPass.y1 = recursion.y;
  highPass.x1 = recursion.x1;
  highPass.y1 = recursion.z;

  Range range{recursion.low, recursion.high, {}, {}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int l = 0; l < kLines; ++l)
  {
    // A line's delay moves one way with the modulation, so the block's extremes bound every floor.
    const SpringDelayLine::Cursor& at = lines[l];
    const int low =
        static_cast<int>(SpringDelayLine::DelayFor(at.depth, at.ms, at.perMs, at.length, range.low));
    const int high =
        static_cast<int>(SpringDelayLine::DelayFor(at.depth, at.ms, at.perMs, at.length, range.high));
    range.kLow[l] = std::min(low, high);
    range.kHigh[l] = std::max(low, high);
  }
  if (recursion.nan)
  {
    // No bound: the whole ring.
    range.low = range.high = nan;
    for (int l = 0; l < kLines; ++l)
    {
      range.kLow[l] = 1;
      range.kHigh[l] = lines[l].length - 1;
    }
  }
  return range;
}
#endif
