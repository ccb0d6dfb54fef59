// Compiled once per instruction set (Highway's foreach_target); the dispatch table picks one at run
// time. The wavefront itself is in AllPassWavefront-inl.h.
#include "dsp/AllPassChain.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/AllPassChain.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "dsp/AllPassWavefront-inl.h"

HWY_BEFORE_NAMESPACE();
namespace vc_dsp
{
namespace HWY_NAMESPACE
{

void ProcessChain(Dsp::Biquad* sections, int count, double* buf, int n)
{
  if (count <= 0 || n <= 0)
  {
    return;
  }
  RunChain(sections, count, buf, n);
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
