// Compiled once per instruction set (Highway's foreach_target), like the all-pass chain whose wavefront
// it runs, and forced with it.
#include "dsp/SpringShortLoop.h"

#include "dsp/AllPassChain.h"
#include "dsp/SpringDelayLine.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/SpringShortLoop.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "dsp/AllPassWavefront-inl.h"

HWY_BEFORE_NAMESPACE();
namespace vc_dsp
{
namespace HWY_NAMESPACE
{

/** The short bank's inputs and outputs: sample t's input from lines C and D as the per-sample step reads
 *  them, and from sample s's output the long loop's input. Running values are members held in
 *  registers; the arrays are written for the later stages. */
class ShortLoopIo
{
public:
  explicit ShortLoopIo(const SpringShortLoop::Block& b) noexcept
      : x(b.x), h(b.h), entriesC(b.entriesC), zeroC(b.zeroC), k(b.k), f(b.f), lastC(b.lastC),
        entriesD(b.entriesD), fD(b.fD), lastD(b.lastD), shortLoopOut(b.shortLoop[0]), longLoop(b.longLoop),
        shortLoop(b.shortLoop), shortBank(b.shortBank), shortBankOut(b.shortBank[0]),
        inputHighPass(b.inputHighPass), m(b.m)
  {
  }

  HWY_INLINE double In(int t) noexcept
  {
    const int back = zeroC + t - k[t];
    lastC = SpringDelayLine::Cursor::Interpolate(f[t], entriesC[back], entriesC[back - 1], lastC);
    longLoop[t + 1] = lastC;
    const double input = SpringShortLoop::ShortLoopInput(x[t], h, shortLoopOut);
    lastD = SpringDelayLine::Cursor::Interpolate(fD, entriesD[t], entriesD[t - 1], lastD);
    shortLoop[t + 1] = lastD;
    shortLoopOut = lastD;
    return input;
  }

  HWY_INLINE void Out(int s, double y) noexcept
  {
    m[s] = inputHighPass.Step(SpringShortLoop::LongLoopInput(x[s], h, shortBankOut, longLoop[s]));
    shortBankOut = y;
    shortBank[s + 1] = y;
  }

  void Leave(SpringShortLoop::Block& b) const noexcept
  {
    b.lastC = lastC;
    b.lastD = lastD;
    b.inputHighPass = inputHighPass;
  }

private:
  const double* x;
  double h;
  const double* entriesC;
  int zeroC;
  const std::int32_t* k;
  const double* f;
  double lastC;
  const double* entriesD;
  double fD;
  double lastD;
  double shortLoopOut;
  double* longLoop;
  double* shortLoop;
  double* shortBank;
  double shortBankOut;
  OnePoleFilter inputHighPass;
  double* m;
};

void RunShortLoop(SpringShortLoop::Block& block)
{
  const int n = block.n;
  {
    ShortLoopIo io(block);
    // Up to five groups: a full short bank with four lanes or more.
    if (block.count > 0 && RunOnePass<5>(block.sections, block.count, io, n))
    {
      io.Leave(block);
      return;
    }
  }
  // No bank, narrow lanes (several passes) or sections other than all-passes: the stages one after
  // another. A copy whose address is never taken keeps the running values in registers.
  ShortLoopIo io(block);
  double* const bank = block.shortBank + 1;
  for (int t = 0; t < n; ++t)
  {
    bank[t] = io.In(t);
  }
  AllPassChain::Process(block.sections, block.count, bank, n);
  for (int s = 0; s < n; ++s)
  {
    io.Out(s, bank[s]);
  }
  io.Leave(block);
}

} // namespace HWY_NAMESPACE
} // namespace vc_dsp
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vc_dsp
{
HWY_EXPORT(RunShortLoop);
} // namespace vc_dsp

void SpringShortLoop::Run(Block& block) noexcept
{
  HWY_DYNAMIC_DISPATCH(vc_dsp::RunShortLoop)(block);
}
#endif
