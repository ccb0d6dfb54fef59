// The all-pass chain's wavefront, compiled once per instruction set: included inside Highway's
// foreach_target by each file that runs a chain, so that the work of a chain's inputs and outputs can
// run inside its steps. Only plain multiplies, adds and subtracts are used: no fused multiply-add, and
// the build keeps -ffp-contract=off so the compiler cannot fuse them either.
#if defined(VC_DSP_ALL_PASS_WAVEFRONT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VC_DSP_ALL_PASS_WAVEFRONT_INL_H_
#undef VC_DSP_ALL_PASS_WAVEFRONT_INL_H_
#else
#define VC_DSP_ALL_PASS_WAVEFRONT_INL_H_
#endif

#include "platform/filters/Biquad.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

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

// Where a group's lanes sit in the chain. Consecutive: lane j of group g holds section g * N + N - 1 - j
// (N lanes), so data slides one lane from group to group, a shuffle on every group-step. Strided: lane j
// holds section j * G + g, so data goes from group to group in the same lane and only the last group's
// output moves up a lane, once per step. Where the lane shift is a slow cross-lane permute (AVX2 on
// Zen 2: 6 cycles of latency) strided measured about 10 % faster.
#if HWY_TARGET == HWY_AVX2
constexpr bool kStrided = true;
#else
constexpr bool kStrided = false;
#endif

// One wavefront step of a group is a chain of about eight dependent operations: only many groups in
// flight keep the multiply and add pipes busy. With AVX-512's 32 registers seven groups keep their
// histories in registers. With 16 registers that allows four groups, far too few: there the histories
// live in L1 instead (two loads and a store per group-step, off the critical path, since each is written
// a step or two before it is read), and only each group's output stays in a register, so about twice as
// many groups run in flight. With AVX2, passes of up to nine groups take a full long bank (25 groups) in
// three passes instead of four, 4 % faster on Zen 2; more spill outputs and measured slower.
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
constexpr int kMaxGroups = 7;
constexpr bool kHistoryInMemory = false;
#elif HWY_TARGET == HWY_AVX2
constexpr int kMaxGroups = 9;
constexpr bool kHistoryInMemory = true;
#else
constexpr int kMaxGroups = 8;
constexpr bool kHistoryInMemory = true;
#endif

/** Consecutive layout: lanes 1..N-1 of y moved down one lane, lane 0 of a entering at the top:
 *  [y1, ..., yN-1, a0]. (A template so that targets with the strided layout never build it.) */
template <class DD>
HWY_INLINE V SlideIn(DD d, V y, V a)
{
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  (void)d;
  return V{
      _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(a.raw), _mm512_castpd_si512(y.raw), 1))};
#elif HWY_TARGET == HWY_SCALAR
  (void)d;
  (void)y;
  return a;
#else
  static_assert(hn::MaxLanes(DD()) == 2, "the consecutive layout shifts 2 or 8 lanes here");
  return hn::ConcatLowerUpper(d, a, y);
#endif
}

/** Strided layout: [a0, y0, y1, ...], every lane takes the lane below it, lane 0 takes a. */
template <class DD>
HWY_INLINE V RotateIn(DD d, V y, V a)
{
  (void)d;
#if HWY_TARGET == HWY_AVX2
  return V{_mm256_blend_pd(_mm256_permute4x64_pd(y.raw, 0x90), a.raw, 0x1)};
#else
  static_assert(hn::MaxLanes(DD()) == 0, "only AVX2 runs the strided layout");
  return a;
#endif
}

/** Whether every section is a cookbook all-pass as the kit normalises it, bit for bit: b0 = a2, b1 = a1 and
 *  b2 = 1. Then b2 w2 is w2 exactly and b1 w1 is the product a1 w1 that w already formed, so a
 *  section-sample takes three multiplies instead of five with the same results. */
inline bool AllAllPass(const Dsp::Biquad* sections, int count) noexcept
{
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int i = 0; i < count; ++i)
  {
    const Dsp::Biquad& s = sections[i];
    if (!same(s.b0(), s.a2()) || !same(s.b1(), s.a1()) || !same(s.b2(), 1.0))
    {
      return false;
    }
  }
  return true;
}

/** G groups of kLanes sections run as one wavefront over a block; at step t, section e works on sample
 *  t - e. Consecutive layout: lane j of group g holds section e = g * kLanes + (kLanes - 1 - j) - pad, so
 *  data moves down the lanes and from lane 0 of one group to the top lane of the next, and the first
 *  `pad` lanes of the top of group 0 hold no section. Strided: lane j of group g holds section
 *  e = j * G + g - pad, so data moves from group to group in its lane and from the last group one lane
 *  up into group 0, and the first `pad` groups of lane 0 hold no section. */
template <int G, bool kAllPass>
class AllPassWavefront
{
public:
  AllPassWavefront(Dsp::Biquad* sections, int pad) noexcept : mSections(sections), mPad(pad)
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
        // Slot 1 holds w1 for step 0, slot 0 w2 (see Step).
        mHistory[1][g][j] = real ? s.w1() : 0.0;
        mHistory[0][g][j] = real ? s.w2() : 0.0;
      }
    }
  }

  /** Runs n samples: io.In(t) gives sample t's input at step t, in order; io.Out(s, y) takes sample
   *  s's output at step s + sections - 1, once the inputs up to that step have been read (so a buffer
   *  can serve both in place). Then hands the histories back to the sections. */
  template <class Io>
  void Run(Io& io, int n) noexcept
  {
    // A copy that no pointer can reach keeps io's running values in registers.
    Io local = io;
    RunWith(local, n);
    io = local;
  }

private:
  template <class Io>
  HWY_INLINE void RunWith(Io& io, int n) noexcept
  {
    const D d;
    State state;
    for (int g = 0; g < G; ++g)
    {
      state.y[g] = hn::Zero(d);
      if constexpr (!kHistoryInMemory)
      {
        state.w1[g] = hn::Load(d, mHistory[1][g]);
        state.w2[g] = hn::Load(d, mHistory[0][g]);
      }
    }
    const int pad = mPad; // in a register: stores through buf could change a member
    const int sections = G * kLanes - pad;
    const int steps = n + sections - 1;
    // With the histories in L1 and a block at least as long as the fill, neither the fill nor the drain
    // needs masks: a section's history is put in its slots just before the step of its first sample and
    // taken back at the step of its last, and what its lane computes outside the block is never used.
    const bool unmasked = kHistoryInMemory && n >= sections - 1;
    int t = 0;
    for (const int end = std::min(sections - 1, n); t < end; ++t)
    {
      if (unmasked)
      {
        Step<kFill>(state, io, n, t, sections, pad);
        HandIn(t + 1, pad);
      }
      else if (n >= sections - 1)
      {
        Step<kFillMasked>(state, io, n, t, sections, pad);
      }
      else
      {
        Step<kMasked>(state, io, n, t, sections, pad);
      }
    }
    // In pairs, so that each step's history slots are fixed offsets.
    if (t < n && (t & 1) != 0)
    {
      Step<kSteady, 1>(state, io, n, t, sections, pad);
      ++t;
    }
    for (; t + 1 < n; t += 2)
    {
      Step<kSteady, 0>(state, io, n, t, sections, pad);
      Step<kSteady, 1>(state, io, n, t + 1, sections, pad);
    }
    for (; t < n; ++t)
    {
      Step<kSteady>(state, io, n, t, sections, pad);
    }
    if (unmasked)
    {
      HandBack(n - 1, n, pad);
      for (; t < steps; ++t)
      {
        Step<kDrain>(state, io, n, t, sections, pad);
        HandBack(t, n, pad);
      }
      return;
    }
    for (; t < steps; ++t)
    {
      Step<kMasked>(state, io, n, t, sections, pad);
    }
    // After the last step, w1 is in the slot that step wrote.
    const int last = (steps - 1) & 1;
    for (int g = 0; g < G; ++g)
    {
      if constexpr (!kHistoryInMemory)
      {
        hn::Store(state.w1[g], d, mHistory[last][g]);
        hn::Store(state.w2[g], d, mHistory[last ^ 1][g]);
      }
      for (int j = 0; j < kLanes; ++j)
      {
        const int e = Section(g, j);
        if (e >= 0)
        {
          mSections[e].setHistory(mHistory[last][g][j], mHistory[last ^ 1][g][j]);
        }
      }
    }
  }

private:
  /** Steady: every lane on a sample of the block. Fill: unmasked, no output (see HandIn). FillMasked:
   *  lanes whose first sample is still to come keep their history (the block covers the whole fill).
   *  Drain: unmasked, on silence past the block's end (see HandBack). Masked: both bounds checked. */
  enum Mode
  {
    kSteady,
    kFill,
    kFillMasked,
    kDrain,
    kMasked
  };

  /** Where section e's lane sits in a history slot. */
  static int Lane(int e, int pad) noexcept
  {
    const int p = e + pad;
    return kStrided ? p % G * kLanes + p / G : p / kLanes * kLanes + kLanes - 1 - p % kLanes;
  }

  /** Before step e of an unmasked fill (histories in memory): section e's history goes into the slots
   *  that step reads, over what its lane computed before its first sample. */
  void HandIn(int e, int pad) noexcept
  {
    double* history = &mHistory[0][0][0];
    asm("" : "+r"(history)); // the vector stores went through a hidden pointer
    const int at = Lane(e, pad);
    const int parity = e & 1;
    history[((parity ^ 1) * G) * kLanes + at] = mSections[e].w1();
    history[(parity * G) * kLanes + at] = mSections[e].w2();
  }

  /** After step t of an unmasked drain (histories in memory): the section that worked on the block's last
   *  sample at step t takes its history from the slots, before later steps overwrite them. */
  void HandBack(int t, int n, int pad) noexcept
  {
    const int e = t - n + 1;
    const double* history = &mHistory[0][0][0];
    asm("" : "+r"(history)); // the vector stores went through a hidden pointer
    const int at = Lane(e, pad);
    const int parity = t & 1;
    mSections[e].setHistory(history[(parity * G) * kLanes + at], history[((parity ^ 1) * G) * kLanes + at]);
  }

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

  /** What changes from step to step and stays in registers (the histories only when they fit). */
  struct State
  {
    V y[G];
    V w1[kHistoryInMemory ? 1 : G];
    V w2[kHistoryInMemory ? 1 : G];
  };

  int Section(int g, int j) const noexcept
  {
    return (kStrided ? j * G + g : g * kLanes + (kLanes - 1 - j)) - mPad;
  }

  /** One wavefront step. Masked steps (filling and draining) keep the history of lanes whose sample
   *  lies outside the block; their outputs only ever reach other such lanes. In memory, step t reads
   *  w1 from slot (t + 1) & 1 and w2 from slot t & 1, and leaves its w1 (the new w) in slot t & 1.
   *  kParity is t & 1 when the caller knows it at compile time, else -1. */
  template <Mode kMode, int kParity = -1, class Io>
  HWY_INLINE void Step(State& s, Io& io, int n, int t, int sections, int pad) noexcept
  {
    const D d;
    // The coefficients are read from memory at every step (the empty asm hides that they do not
    // change), so the registers stay free for the state instead of holding loop invariants; the same
    // keeps histories meant for L1 from being promoted to registers.
    const double* table = &mCoefficients[0][0];
    asm("" : "+r"(table));
    const auto row = [&](int g, Row r) { return hn::Load(d, table + (g * kRows + r) * kLanes); };
    double* history = &mHistory[0][0][0];
    asm("" : "+r"(history));
    const int parity = kParity >= 0 ? kParity : t & 1;
    double* const newer = history + parity * G * kLanes;       // w2 in, the new w1 out
    double* const older = history + (parity ^ 1) * G * kLanes; // w1

    const V offset = hn::Set(d, Dsp::Biquad::kStateOffset);
    constexpr bool kMasks = kMode == kFillMasked || kMode == kMasked;
    const V x = kMode == kDrain ? hn::Zero(d) : hn::Set(d, (kMode != kMasked || t < n) ? io.In(t) : 0.0);
    V last = x;
    // Strided: group 0 takes the last group's previous output one lane up, before the last group
    // replaces it.
    V first = x;
    if constexpr (kStrided)
    {
      first = RotateIn(d, s.y[G - 1], x);
    }
#pragma GCC unroll 16
    for (int g = G - 1; g >= 0; --g)
    {
      // Group g reads the previous step's outputs of groups g and g - 1: going down keeps them intact.
      V in;
      if constexpr (kStrided)
      {
        in = g == 0 ? first : s.y[g - 1 < 0 ? 0 : g - 1];
        // The first section (pos 0) takes the input. With padding it sits in group `pad` (< 4), or
        // further up its lane when groups are fewer; lanes before it hold no section.
        if (g < 4 && g <= pad && (g > 0 || pad > 0))
        {
          in = hn::IfThenElse(hn::Le(row(g, kPos), hn::Zero(d)), x, in);
        }
      }
      else if (g == 0)
      {
        in = hn::IfThenElse(hn::Le(row(0, kPos), hn::Zero(d)), x, SlideIn(d, s.y[0], x));
      }
      else
      {
        in = SlideIn(d, s.y[g], s.y[g - 1 < 0 ? 0 : g - 1]);
      }
      const V w1 = kHistoryInMemory ? hn::Load(d, older + g * kLanes) : s.w1[kHistoryInMemory ? 0 : g];
      const V w2 = kHistoryInMemory ? hn::Load(d, newer + g * kLanes) : s.w2[kHistoryInMemory ? 0 : g];
      // Exactly Biquad::step: w = in + offset - a1 w1 - a2 w2; y = b0 w + b1 w1 + b2 w2, left to right.
      const V a1w1 = hn::Mul(row(g, kA1), w1);
      V w, y;
      if constexpr (kAllPass)
      {
        const V a2 = row(g, kA2);
        w = hn::Sub(hn::Sub(hn::Add(in, offset), a1w1), hn::Mul(a2, w2));
        y = hn::Add(hn::Add(hn::Mul(a2, w), a1w1), w2);
      }
      else
      {
        w = hn::Sub(hn::Sub(hn::Add(in, offset), a1w1), hn::Mul(row(g, kA2), w2));
        y = hn::Add(hn::Add(hn::Mul(row(g, kB0), w), hn::Mul(row(g, kB1), w1)), hn::Mul(row(g, kB2), w2));
      }
      if (g == G - 1)
      {
        last = y;
      }
      s.y[g] = y;
      V nextW1 = w;
      V nextW2 = w1;
      if constexpr (kMasks)
      {
        const V pos = row(g, kPos);
        const M started = hn::Le(pos, hn::Set(d, t));
        const M live = kMode == kFillMasked ? started : hn::And(started, hn::Ge(pos, hn::Set(d, t - n + 1)));
        nextW2 = hn::IfThenElse(live, w1, w2);
        nextW1 = hn::IfThenElse(live, w, w1);
      }
      if constexpr (kHistoryInMemory)
      {
        hn::Store(nextW1, d, newer + g * kLanes);
        if constexpr (kMasks)
        {
          hn::Store(nextW2, d, older + g * kLanes);
        }
      }
      else
      {
        s.w1[g] = nextW1;
        s.w2[g] = nextW2;
      }
    }
    const int out = t - (sections - 1);
    if (kMode == kSteady || kMode == kDrain || (kMode != kFill && out >= 0))
    {
      // The last section: lane 0 of the last group, or its top lane when strided.
      io.Out(out, kStrided ? hn::ExtractLane(last, kLanes - 1) : hn::GetLane(last));
    }
  }

  Dsp::Biquad* mSections;
  int mPad;
  HWY_ALIGN double mCoefficients[G][kRows * kLanes];
  HWY_ALIGN double mHistory[2][G][kLanes];
};

template <int G, class Io>
void RunGroups(Dsp::Biquad* sections, int pad, Io& io, int n) noexcept
{
  if (AllAllPass(sections, G * kLanes - pad))
  {
    AllPassWavefront<G, true> wave(sections, pad);
    wave.Run(io, n);
  }
  else
  {
    AllPassWavefront<G, false> wave(sections, pad);
    wave.Run(io, n);
  }
}

template <class Io, int... Gs>
void RunGroupsOf(int groups, Dsp::Biquad* sections, int pad, Io& io, int n,
                 std::integer_sequence<int, Gs...>) noexcept
{
  ((groups == Gs + 1 ? RunGroups<Gs + 1>(sections, pad, io, n) : void()), ...);
}

/** A chain's input and output in one buffer, in place. */
struct BufferIo
{
  double* buf;
  double In(int t) const noexcept { return buf[t]; }
  void Out(int s, double y) const noexcept { buf[s] = y; }
};

/** How a chain of count sections splits into passes: each of `runs` passes takes one of the groups of
 *  lanes in turn (the padding lanes go to the first group, so the chain's output is always the last
 *  group's). */
struct ChainPasses
{
  int groups;
  int pad;
  int runs;

  explicit ChainPasses(int count) noexcept
      : groups((count + kLanes - 1) / kLanes), pad(groups * kLanes - count),
        runs((groups + kMaxGroups - 1) / kMaxGroups)
  {
  }
};

/** Passes n samples of buf through sections[0..count) (at least one) in series, in place, pass by pass. */
inline void RunChain(Dsp::Biquad* sections, int count, double* buf, int n) noexcept
{
  const ChainPasses passes(count);
  int pad = passes.pad;
  BufferIo io{buf};
  for (int r = 0; r < passes.runs; ++r)
  {
    const int size = passes.groups / passes.runs + (r < passes.groups % passes.runs ? 1 : 0);
    RunGroupsOf(size, sections, pad, io, n, std::make_integer_sequence<int, kMaxGroups>());
    sections += size * kLanes - pad;
    pad = 0;
  }
}

/** When sections[0..count) (at least one) are all-pass sections that fit one pass of at most kGroups
 *  groups: runs n samples through them with inputs from io.In(t) and outputs to io.Out(s, y), as
 *  AllPassWavefront::Run describes, and returns true. Otherwise does nothing and returns false. (Few sizes,
 *  so that few passes are compiled for each io.) */
template <int kGroups, class Io>
bool RunOnePass(Dsp::Biquad* sections, int count, Io& io, int n) noexcept
{
  const ChainPasses passes(count);
  if (passes.runs != 1 || passes.groups > kGroups || !AllAllPass(sections, count))
  {
    return false;
  }
  const auto run = [&](auto groups)
  {
    AllPassWavefront<decltype(groups)::value, true> wave(sections, passes.pad);
    wave.Run(io, n);
  };
  [&]<int... Gs>(std::integer_sequence<int, Gs...>)
  {
    ((passes.groups == Gs + 1 ? run(std::integral_constant<int, Gs + 1>()) : void()), ...);
  }
  (std::make_integer_sequence<int, (kGroups < kMaxGroups ? kGroups : kMaxGroups)>());
  return true;
}

} // namespace HWY_NAMESPACE
} // namespace vc_dsp
HWY_AFTER_NAMESPACE();

#endif
