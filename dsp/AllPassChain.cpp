// Compiled once per instruction set (Highway's foreach_target); the dispatch table picks one at run
// time. Only plain multiplies, adds and subtracts are used: no fused multiply-add, and the build keeps
// -ffp-contract=off so the compiler cannot fuse them either.
#include "dsp/AllPassChain.h"

#include <algorithm>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/AllPassChain.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace vc_dsp
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;
constexpr int kLanes = static_cast<int>(hn::MaxLanes(D()));

// Sections per run whose state stays in registers: 32 vector registers with AVX-512, 16 below. More
// groups in flight hide the latency of one section step (about seven dependent operations).
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
constexpr int kMaxGroups = 7;
#else
constexpr int kMaxGroups = 4;
#endif

/** Lanes 1..N-1 of y moved down one lane, lane 0 of a entering at the top: [y1, ..., yN-1, a0]. */
HWY_INLINE V SlideIn(D d, V y, V a)
{
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  (void)d;
  return V{
      _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(a.raw), _mm512_castpd_si512(y.raw), 1))};
#elif HWY_TARGET == HWY_AVX2
  return hn::CombineShiftRightLanes<1>(d, hn::ConcatLowerUpper(d, a, y), y);
#elif HWY_TARGET == HWY_SCALAR
  (void)d;
  (void)y;
  return a;
#else
  static_assert(kLanes == 2, "unexpected vector width");
  return hn::ConcatLowerUpper(d, a, y);
#endif
}

/** G groups of kLanes sections run as one wavefront over a block. Lane j of group g holds section
 *  e = g * kLanes + (kLanes - 1 - j) - pad, so data moves down the lanes and from lane 0 of one group
 *  to the top lane of the next; at step t, section e works on sample t - e. The first `pad` lanes of
 *  the top of group 0 hold no section. */
template <int G>
class Wavefront
{
public:
  Wavefront(Dsp::Biquad* sections, int pad) noexcept : mSections(sections), mPad(pad)
  {
    for (int g = 0; g < G; ++g)
    {
      for (int j = 0; j < kLanes; ++j)
      {
        const int e = Section(g, j);
        const bool real = e >= 0;
        const Dsp::Biquad& s = mSections[real ? e : 0];
        double* c = mCoefficients[g];
        c[kA1 * kLanes + j] = real ? s.a1() : 0.0;
        c[kA2 * kLanes + j] = real ? s.a2() : 0.0;
        c[kB0 * kLanes + j] = real ? s.b0() : 0.0;
        c[kB1 * kLanes + j] = real ? s.b1() : 0.0;
        c[kB2 * kLanes + j] = real ? s.b2() : 0.0;
        c[kPos * kLanes + j] = e;
        mW1[g][j] = real ? s.w1() : 0.0;
        mW2[g][j] = real ? s.w2() : 0.0;
      }
    }
  }

  /** Runs the block in place: the last section's output for sample s is written once its input for
   *  sample s + sections - 1 has been read, so the buffer can be shared. Then hands the histories
   *  back to the sections. */
  void Run(double* buf, int n) noexcept
  {
    const D d;
    State state;
    for (int g = 0; g < G; ++g)
    {
      state.w1[g] = hn::Load(d, mW1[g]);
      state.w2[g] = hn::Load(d, mW2[g]);
      state.y[g] = hn::Zero(d);
    }
    const int sections = G * kLanes - mPad;
    const int steps = n + sections - 1;
    int t = 0;
    for (const int end = std::min(sections - 1, n); t < end; ++t)
    {
      Step<true>(state, buf, n, t, sections);
    }
    for (; t < n; ++t)
    {
      Step<false>(state, buf, n, t, sections);
    }
    for (; t < steps; ++t)
    {
      Step<true>(state, buf, n, t, sections);
    }
    for (int g = 0; g < G; ++g)
    {
      hn::Store(state.w1[g], d, mW1[g]);
      hn::Store(state.w2[g], d, mW2[g]);
      for (int j = 0; j < kLanes; ++j)
      {
        const int e = Section(g, j);
        if (e >= 0)
        {
          mSections[e].setHistory(mW1[g][j], mW2[g][j]);
        }
      }
    }
  }

private:
  enum Row
  {
    kA1,
    kA2,
    kB0,
    kB1,
    kB2,
    kPos,
    kRows
  };

  /** What changes from step to step; kept in registers. */
  struct State
  {
    V w1[G];
    V w2[G];
    V y[G];
  };

  int Section(int g, int j) const noexcept { return g * kLanes + (kLanes - 1 - j) - mPad; }

  /** One wavefront step. Masked steps (filling and draining) keep the history of lanes whose sample
   *  lies outside the block; their outputs only ever reach other such lanes. */
  template <bool kMasked>
  HWY_INLINE void Step(State& s, double* buf, int n, int t, int sections) noexcept
  {
    const D d;
    // The coefficients are read from memory at every step (the empty asm hides that they do not
    // change), so the registers stay free for the state instead of holding loop invariants.
    const double* table = &mCoefficients[0][0];
    asm("" : "+r"(table));
    const auto row = [&](int g, Row r) { return hn::Load(d, table + (g * kRows + r) * kLanes); };

    const V offset = hn::Set(d, Dsp::Biquad::kStateOffset);
    const V x = hn::Set(d, (!kMasked || t < n) ? buf[t] : 0.0);
#pragma GCC unroll 16
    for (int g = G - 1; g >= 0; --g)
    {
      // Group g reads the previous step's outputs of groups g and g - 1: going down keeps them intact.
      V in = SlideIn(d, s.y[g], g == 0 ? x : s.y[g - 1 < 0 ? 0 : g - 1]);
      if (g == 0)
      {
        in = hn::IfThenElse(hn::Le(row(0, kPos), hn::Zero(d)), x, in);
      }
      // Exactly Biquad::step: w = in + offset - a1 w1 - a2 w2; y = b0 w + b1 w1 + b2 w2, left to right.
      const V w1 = s.w1[g];
      const V w2 = s.w2[g];
      const V w = hn::Sub(hn::Sub(hn::Add(in, offset), hn::Mul(row(g, kA1), w1)), hn::Mul(row(g, kA2), w2));
      s.y[g] = hn::Add(hn::Add(hn::Mul(row(g, kB0), w), hn::Mul(row(g, kB1), w1)), hn::Mul(row(g, kB2), w2));
      if constexpr (kMasked)
      {
        const V pos = row(g, kPos);
        const M live = hn::And(hn::Le(pos, hn::Set(d, t)), hn::Ge(pos, hn::Set(d, t - n + 1)));
        s.w2[g] = hn::IfThenElse(live, w1, w2);
        s.w1[g] = hn::IfThenElse(live, w, w1);
      }
      else
      {
        s.w2[g] = w1;
        s.w1[g] = w;
      }
    }
    const int out = t - (sections - 1);
    if (!kMasked || out >= 0)
    {
      buf[out] = hn::GetLane(s.y[G - 1]);
    }
  }

  Dsp::Biquad* mSections;
  int mPad;
  HWY_ALIGN double mCoefficients[G][kRows * kLanes];
  HWY_ALIGN double mW1[G][kLanes];
  HWY_ALIGN double mW2[G][kLanes];
};

template <int G>
void RunGroups(Dsp::Biquad* sections, int pad, double* buf, int n) noexcept
{
  Wavefront<G> wave(sections, pad);
  wave.Run(buf, n);
}

template <int... Gs>
void RunGroupsOf(int groups, Dsp::Biquad* sections, int pad, double* buf, int n,
                 std::integer_sequence<int, Gs...>) noexcept
{
  ((groups == Gs + 1 ? RunGroups<Gs + 1>(sections, pad, buf, n) : void()), ...);
}

void ProcessChain(Dsp::Biquad* sections, int count, double* buf, int n)
{
  if (count <= 0 || n <= 0)
  {
    return;
  }
  // The padding lanes go to the first group, so the chain's output is always lane 0 of a last group.
  const int groups = (count + kLanes - 1) / kLanes;
  int pad = groups * kLanes - count;
  const int runs = (groups + kMaxGroups - 1) / kMaxGroups;
  for (int r = 0; r < runs; ++r)
  {
    const int size = groups / runs + (r < groups % runs ? 1 : 0);
    RunGroupsOf(size, sections, pad, buf, n, std::make_integer_sequence<int, kMaxGroups>());
    sections += size * kLanes - pad;
    pad = 0;
  }
}

std::int64_t TargetBit()
{
  return HWY_TARGET;
}

} // namespace HWY_NAMESPACE
} // namespace vc_dsp
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vc_dsp
{
HWY_EXPORT(ProcessChain);
HWY_EXPORT(TargetBit);
} // namespace vc_dsp

void AllPassChain::Process(Dsp::Biquad* sections, int count, double* buffer, int n) noexcept
{
  HWY_DYNAMIC_DISPATCH(vc_dsp::ProcessChain)(sections, count, buffer, n);
}

std::vector<std::int64_t> AllPassChain::RunnableTargets()
{
  return hwy::SupportedAndGeneratedTargets();
}

void AllPassChain::ForceTarget(std::int64_t target)
{
  hwy::SetSupportedTargetsForTest(target);
}

const char* AllPassChain::ActiveTargetName() noexcept
{
  return hwy::TargetName(HWY_DYNAMIC_DISPATCH(vc_dsp::TargetBit)());
}

const char* AllPassChain::TargetName(std::int64_t target) noexcept
{
  return hwy::TargetName(target);
}
#endif
