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
 *  them, and from sample s's output the long loop's input. Running values live in its own copy of the
 *  block, held in registers; the arrays are written for the later stages. */
class ShortLoopIo
{
public:
  explicit ShortLoopIo(const SpringShortLoop::Block& block) noexcept
      : b(block), shortLoopOut(block.shortLoop[0]), shortBankOut(block.shortBank[0])
  {
  }

  HWY_INLINE double In(int t) noexcept
  {
    const int back = b.zeroC + t - b.k[t];
    b.lastC = SpringDelayLine::Cursor::Interpolate(b.f[t], b.entriesC[back], b.entriesC[back - 1], b.lastC);
    b.longLoop[t + 1] = b.lastC;
    const double input = SpringShortLoop::ShortLoopInput(b.x[t], b.h, shortLoopOut);
    b.lastD = SpringDelayLine::Cursor::Interpolate(b.fD, b.entriesD[t], b.entriesD[t - 1], b.lastD);
    b.shortLoop[t + 1] = b.lastD;
    shortLoopOut = b.lastD;
    return input;
  }

  HWY_INLINE void Out(int s, double y) noexcept
  {
    b.m[s] = b.inputHighPass.Step(SpringShortLoop::LongLoopInput(b.x[s], b.h, shortBankOut, b.longLoop[s]));
    shortBankOut = y;
    b.shortBank[s + 1] = y;
  }

  void Leave(SpringShortLoop::Block& block) const noexcept
  {
    block.lastC = b.lastC;
    block.lastD = b.lastD;
    block.inputHighPass = b.inputHighPass;
  }

private:
  SpringShortLoop::Block b;
  double shortLoopOut;
  double shortBankOut;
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
