/*
 * Cycles through a fixed number of states on each left press, storing the state as a value from 0
 * to 1. OnInit takes the count from a stepped parameter's range.
 */
#include "ISwitchControlBase.h"

#include "../IParam.h"

#include <algorithm>
#include <cmath>

namespace iplug
{
namespace igraphics
{

// At least two states, so the divisions by mNumStates - 1 never divide by zero.
ISwitchControlBase::ISwitchControlBase(const IRECT& bounds, int paramIdx, IActionFunction action,
                                       int numStates)
    : IControl(bounds, paramIdx, std::move(action)), mNumStates(std::max(numStates, 2))
{
}

void ISwitchControlBase::OnInit()
{
  if (const IParam* param = GetParam())
  {
    const double span = param->GetMax() - param->GetMin();
    // E.g. range 0..4 with step 1 gives lround(4 / 1) + 1 = 5 states; non-stepped parameters keep
    // the constructor's count.
    if (param->GetStepped() && param->GetStep() > 0. && span > 0.)
      mNumStates = std::max(2, static_cast<int>(std::lround(span / param->GetStep())) + 1);
  }
}

int ISwitchControlBase::GetSelectedIdx() const noexcept
{
  // With 5 states a value of 0.6 gives lround(0.6 * 4) = lround(2.4) = 2.
  return static_cast<int>(std::lround(std::clamp(GetValue(), 0., 1.) * (mNumStates - 1)));
}

void ISwitchControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  IControl::OnMouseDown(x, y, mod);
  if (!mod.L)
    return;
  mMouseDown = true;
  // The last state wraps to the first: from state 4 of 5, next is 0 and the value becomes 0.
  const int next = (GetSelectedIdx() + 1) % mNumStates;
  SetValue(static_cast<double>(next) / (mNumStates - 1));
  SetDirty(true);
}

void ISwitchControlBase::OnMouseUp(float, float, const IMouseMod&)
{
  mMouseDown = false;
  SetDirty(false);
}

void ISwitchControlBase::OnPopupMenuSelection(IPopupMenu* menu, int valIdx)
{
  IControl::OnPopupMenuSelection(menu, valIdx);
  if (menu)
    SetDirty(true, valIdx);
}

} // namespace igraphics
} // namespace iplug
