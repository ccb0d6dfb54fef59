// The scaling and the low-pass's feed-forward terms, compiled once per instruction set (Highway's
// foreach_target) and forced with the all-pass chain. Each lane repeats the scalar operations of
// ModulationNoise::Scale and OnePoleFilter::Step, so every value is the same bit for bit.
#include "dsp/ModulationNoise.h"

#include <algorithm>
#include <cmath>
#include <limits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/ModulationNoise.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace vc_dsp
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** t[i] = b0 * g[i] + b1 * g[i - 1] for i in [1, n), g the scaled draws (g[i] from sums[i] >> 1; sums[-1]
 *  is the draw before). */
void FeedForward(const std::uint32_t* sums, int n, double b0, double b1, double* t)
{
  const hn::ScalableTag<double> d;
  const hn::Rebind<std::uint32_t, decltype(d)> du;
  const hn::Rebind<std::int32_t, decltype(d)> di;
  const hn::Rebind<float, decltype(d)> df;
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
    const auto draws = hn::BitCast(di, hn::ShiftRight<1>(hn::LoadU(du, at)));
    return hn::Add(hn::Sub(hn::PromoteTo(d, hn::Mul(hn::ConvertTo(df, draws), reciprocal)), one), offset);
  };
  int i = 1;
  for (; i + lanes <= n; i += lanes)
  {
    hn::StoreU(hn::Add(hn::Mul(vb0, scaled(sums + i)), hn::Mul(vb1, scaled(sums + i - 1))), d, t + i);
  }
  for (; i < n; ++i)
  {
    t[i] = b0 * ModulationNoise::Scale(static_cast<int>(sums[i] >> 1)) +
           b1 * ModulationNoise::Scale(static_cast<int>(sums[i - 1] >> 1));
  }
}

} // namespace HWY_NAMESPACE
} // namespace vc_dsp
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vc_dsp
{
HWY_EXPORT(FeedForward);
} // namespace vc_dsp

ModulationNoise::ModulationNoise()
    : mSums(std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(RandomSource::HistorySize(kCapacity))))
{
}

ModulationNoise::Range ModulationNoise::Generate(RandomSource& random, OnePoleFilter& lowPass,
                                                 OnePoleFilter& highPass, double* c, int n) noexcept
{
  Range range{0, 0};
  if (n <= 0)
  {
    return range;
  }
  const std::uint32_t* const sums = random.DrawSums(n, mSums.get());
  // The low-pass's feed-forward terms go into c first; the first has the filter's own previous input.
  const double first = Scale(static_cast<int>(sums[0] >> 1));
  c[0] = lowPass.b0 * first + lowPass.b1 * lowPass.x1;
  HWY_DYNAMIC_DISPATCH(vc_dsp::FeedForward)(sums, n, lowPass.b0, lowPass.b1, c);
  const double lastIn = Scale(static_cast<int>(sums[n - 1] >> 1));
  const double* const t = c;
  // The recursions, as OnePoleFilter::Step forms them: (b0 x + b1 x1) + a1 y1.
  // Local copies stay in registers (stores into c could alias the filters).
  const double a1 = lowPass.a1, b0 = highPass.b0, b1 = highPass.b1, a1High = highPass.a1;
  double y = lowPass.y1;
  double x1 = highPass.x1, z = highPass.y1;
  bool nan = false;
  for (int i = 0; i < n; ++i)
  {
    y = t[i] + a1 * y;
    const double u = y + 1e-23;
    z = b0 * u + b1 * x1 + a1High * z;
    x1 = u;
    c[i] = z;
    range.low = std::min(range.low, z);
    range.high = std::max(range.high, z);
    nan |= std::isnan(z);
  }
  lowPass.x1 = lastIn;
  lowPass.y1 = y;
  highPass.x1 = x1;
  highPass.y1 = z;
  if (nan)
  {
    range.low = range.high = std::numeric_limits<double>::quiet_NaN();
  }
  return range;
}
#endif
