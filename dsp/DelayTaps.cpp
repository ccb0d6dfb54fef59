// Compiled once per instruction set (Highway's foreach_target), like the all-pass chain, and forced with
// it. Each lane repeats the scalar operations of SpringDelayLine::DelayFor and Factor, so the floors and
// factors are the same bit for bit.
#include "dsp/DelayTaps.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/DelayTaps.cpp"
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

/** One line's constants. */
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

  hn::Vec<DI> low = hn::Set(DI(), hwy::HighestValue<std::int32_t>());
  hn::Vec<DI> high = hn::Set(DI(), hwy::LowestValue<std::int32_t>());

  HWY_INLINE void Step(hn::Vec<D> c, int i)
  {
    const D d;
    const auto one = hn::Set(d, 1.0);
    const auto samples = hn::Mul(hn::Add(hn::Mul(depth, c), ms), perMs);
    const auto atLeastOne = hn::IfThenElse(hn::Ge(samples, one), samples, one); // NaN gives 1
    const auto delay = hn::IfThenElse(hn::Gt(atLeastOne, longest), longest, atLeastOne);
    const auto floor = hn::DemoteTo(DI(), delay); // truncates
    hn::StoreU(floor, DI(), k + i);
    low = hn::Min(low, floor);
    high = hn::Max(high, floor);
    hn::StoreU(hn::Add(hn::Sub(hn::PromoteTo(d, floor), delay), one), d, f + i);
  }
};

DelayTaps::Bounds ComputeTaps(const SpringDelayLine::Cursor* lines, const double* c, int n, double* f,
                              std::int32_t* k)
{
  const D d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  constexpr int kCap = DelayTaps::kCapacity;
  static_assert(DelayTaps::kLines == 3);
  // Line by line: the constants and bounds of one line fit in the registers, those of three do not.
  DelayTaps::Bounds bounds;
  int i = 0;
  for (int l = 0; l < DelayTaps::kLines; ++l)
  {
    LineLanes line(lines[l], f + l * kCap, k + l * kCap);
    for (i = 0; i + lanes <= n; i += lanes)
    {
      line.Step(hn::LoadU(d, c + i), i);
    }
    bounds.low[l] = hn::GetLane(hn::MinOfLanes(DI(), line.low));
    bounds.high[l] = hn::GetLane(hn::MaxOfLanes(DI(), line.high));
  }
  for (int l = 0; l < DelayTaps::kLines; ++l)
  {
    const SpringDelayLine::Cursor& at = lines[l];
    int low = bounds.low[l];
    int high = bounds.high[l];
    for (int j = i; j < n; ++j)
    {
      const double delay = SpringDelayLine::DelayFor(at.depth, at.ms, at.perMs, at.length, c[j]);
      const int floor = static_cast<int>(delay);
      k[l * kCap + j] = floor;
      f[l * kCap + j] = SpringDelayLine::Factor(floor, delay);
      low = std::min(low, floor);
      high = std::max(high, floor);
    }
    bounds.low[l] = low;
    bounds.high[l] = high;
  }
  return bounds;
}

} // namespace HWY_NAMESPACE
} // namespace vc_dsp
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vc_dsp
{
HWY_EXPORT(ComputeTaps);
} // namespace vc_dsp

DelayTaps::DelayTaps()
    : mF(std::make_unique<double[]>(static_cast<std::size_t>(kLines) * kCapacity)),
      mK(std::make_unique<std::int32_t[]>(static_cast<std::size_t>(kLines) * kCapacity))
{
}

DelayTaps::Bounds DelayTaps::Compute(const SpringDelayLine::Cursor (&lines)[kLines], const double* c,
                                     int n) noexcept
{
  return HWY_DYNAMIC_DISPATCH(vc_dsp::ComputeTaps)(lines, c, n, mF.get(), mK.get());
}
#endif
