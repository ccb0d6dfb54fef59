/*
 * Base behaviour for editor controls: value slots bound to parameter indices, mouse-state
 * tracking, redraw flags and timed animations. A value change flows through SetValue and then
 * SetDirty. SetDirty clamps the value and, when triggered, sends it to the delegate, updates the
 * other controls on the surface through UpdatePeers and runs the action function. The surface
 * calls Animate each idle tick while a control is animating, and IsDirty stays true until the
 * animation ends.
 */
#include "IControl.h"

#include "../IParam.h"
#include "IGraphics.h"

#include <algorithm>
#include <cmath>

namespace iplug
{
namespace igraphics
{

namespace
{
constexpr int kSplashMs = 200;
}

// The animation function does nothing itself. It keeps the control animating, and so redrawn, for
// kSplashMs, and the control's Draw reads the progress.
const IActionFunction SplashClickActionFunc = [](IControl* control)
{
  if (control)
    control->SetAnimation([](IControl*) {}, kSplashMs);
};

const IActionFunction EmptyClickActionFunc = [](IControl*) {};

// Starts with exactly one value slot, unbound when paramIdx is -1.
IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction action)
    : mRECT(bounds), mTargetRECT(bounds), mVals{ValueSlot{paramIdx, 0.}}, mActionFunc(std::move(action))
{
}

IControl::IControl(const IRECT& bounds, IActionFunction action) : IControl(bounds, -1, std::move(action)) {}

void IControl::OnMouseDown(float x, float y, const IMouseMod&)
{
  mMouseDownX = x;
  mMouseDownY = y;
}

void IControl::OnMouseUp(float, float, const IMouseMod&) {}

void IControl::OnMouseDrag(float, float, float, float, const IMouseMod&) {}

void IControl::OnMouseDblClick(float, float, const IMouseMod&) {}

void IControl::OnMouseWheel(float, float, const IMouseMod&, float) {}

// Redraws only when the hover state changes, not on every pointer move.
void IControl::OnMouseOver(float, float, const IMouseMod&)
{
  if (!mMouseIsOver)
  {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut()
{
  if (mMouseIsOver)
  {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

// The chosen item's index is taken as the parameter's plain value and then normalised. A cancelled
// menu (null, or chosen -1) changes nothing.
void IControl::OnPopupMenuSelection(IPopupMenu* menu, int valIdx)
{
  if (!menu || valIdx < 0 || valIdx >= NVals() || !mPromptsAllowed)
    return;
  const IParam* param = GetParam(valIdx);
  const int chosen = menu->GetChosenItemIdx();
  if (param && chosen >= 0)
    SetValue(param->ToNormalized(static_cast<double>(chosen)), valIdx);
}

void IControl::OnTextEntryCompletion(const char*, int) {}

// No trigger, so the value is not sent back to the plug-in, which avoids an echo loop.
void IControl::SetValueFromDelegate(double normalizedValue, int valIdx)
{
  if (valIdx < 0 || valIdx >= NVals())
    return;
  SetValue(normalizedValue, valIdx);
  SetDirty(false, valIdx);
}

void IControl::SetDirty(bool triggerAction, int valIdx)
{
  // valIdx -1 covers every slot. An index past the end gives last < first, so nothing is clamped
  // or sent.
  const int first = valIdx < 0 ? 0 : valIdx;
  const int last = valIdx < 0 ? NVals() - 1 : std::min(valIdx, NVals() - 1);
  for (int i = first; i <= last; ++i)
  {
    double& v = mVals[static_cast<size_t>(i)].value;
    // NaN becomes 0, and other values are clamped to 0..1; for example, 1.3 becomes 1.
    v = std::isnan(v) ? 0. : std::clamp(v, 0., 1.);
  }
  mDirty = true;

  if (!triggerAction)
    return;

  if (IGEditorDelegate* dlg = GetDelegate())
  {
    for (int i = first; i <= last; ++i)
    {
      const int paramIdx = mVals[static_cast<size_t>(i)].paramIdx;
      if (paramIdx < 0)
        continue;
      const double v = mVals[static_cast<size_t>(i)].value;
      // The sending control is marked during the send, so the surface's
      // SetControlValueFromDelegate skips it when the value comes back.
      mGraphics->SetSendingControl(this);
      dlg->SendParameterValueFromUI(paramIdx, v);
      mGraphics->SetSendingControl(nullptr);
      // Other controls bound to the same parameter take the new value at once. The source control
      // is skipped.
      mGraphics->UpdatePeers(*this, paramIdx, v);
    }
  }
  if (mActionFunc)
    mActionFunc(this);
}

bool IControl::IsDirty()
{
  // A running animation keeps the control dirty even after SetClean.
  return mDirty || IsAnimating();
}

IGEditorDelegate* IControl::GetDelegate() const noexcept
{
  return mGraphics ? mGraphics->GetDelegate() : nullptr;
}

void IControl::SetRECT(const IRECT& r)
{
  mRECT = r;
  // The hover flag is dropped because the pointer may no longer be over the new rectangle.
  mMouseIsOver = false;
  mDirty = true;
  OnResize();
}

void IControl::SetTargetAndDrawRECTs(const IRECT& r)
{
  mRECT = r;
  mTargetRECT = r;
  mMouseIsOver = false;
  OnResize();
}

const IParam* IControl::GetParam(int valIdx) const
{
  const int paramIdx = GetParamIdx(valIdx);
  const IGEditorDelegate* dlg = GetDelegate();
  // Null for an unbound slot, a missing surface or delegate, or an index past the delegate's
  // parameter count.
  if (paramIdx < 0 || !dlg || paramIdx >= dlg->NParams())
    return nullptr;
  return dlg->GetParam(paramIdx);
}

int IControl::GetParamIdx(int valIdx) const noexcept
{
  return valIdx >= 0 && valIdx < NVals() ? mVals[static_cast<size_t>(valIdx)].paramIdx : -1;
}

void IControl::SetParamIdx(int paramIdx, int valIdx)
{
  if (valIdx >= 0 && valIdx < NVals())
    mVals[static_cast<size_t>(valIdx)].paramIdx = paramIdx;
}

double IControl::GetValue(int valIdx) const noexcept
{
  return valIdx >= 0 && valIdx < NVals() ? mVals[static_cast<size_t>(valIdx)].value : 0.;
}

void IControl::SetValue(double normalizedValue, int valIdx)
{
  if (valIdx >= 0 && valIdx < NVals())
    mVals[static_cast<size_t>(valIdx)].value = normalizedValue;
}

void IControl::SetValueToDefault(int valIdx)
{
  const int first = valIdx < 0 ? 0 : valIdx;
  const int last = valIdx < 0 ? NVals() - 1 : std::min(valIdx, NVals() - 1);
  for (int i = first; i <= last; ++i)
  {
    // Unbound slots keep their values. Every slot in the range is still clamped and sent by the
    // SetDirty below.
    if (const IParam* param = GetParam(i))
      SetValue(param->GetDefault(true), i);
  }
  SetDirty(true, valIdx);
}

int IControl::GetValIdxForPos(float, float) const
{
  // A control with several values cannot tell which one a position means, so it returns -1.
  return NVals() == 1 ? 0 : -1;
}

void IControl::PromptUserInput(int valIdx)
{
  PromptUserInput(mRECT, valIdx);
}

void IControl::PromptUserInput(const IRECT& bounds, int valIdx)
{
  // Only values bound to a parameter can be prompted, and only while prompts are allowed.
  if (mGraphics && mPromptsAllowed && GetParamIdx(valIdx) >= 0)
    mGraphics->PromptUserInput(*this, bounds, valIdx);
}

void IControl::Hide(bool hide)
{
  // The hover flag is cleared even when the control was already hidden.
  if (hide)
    mMouseIsOver = false;
  if (mHide == hide)
    return;
  mHide = hide;
  mDirty = true;
}

void IControl::SetDisabled(bool disable)
{
  mDisabled = disable;
  mDirty = true;
}

void IControl::SetAnimation(IAnimationFunction func, int durationMs)
{
  mAnimationFunc = std::move(func);
  // A duration of at least 1 ms keeps the progress division away from zero.
  mAnimationDurationMs = std::max(durationMs, 1);
  mAnimationStart = std::chrono::steady_clock::now();
  mDirty = true;
}

double IControl::GetAnimationProgress() const noexcept
{
  if (!mAnimationFunc)
    return 1.;
  const auto elapsed =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mAnimationStart).count();
  return std::clamp(elapsed / mAnimationDurationMs, 0., 1.);
}

void IControl::Animate()
{
  if (!mAnimationFunc)
    return;
  // Done is read before the call, so the last frame is drawn at progress 1 before the animation is
  // cleared.
  const bool done = GetAnimationProgress() >= 1.;
  mAnimationFunc(this);
  if (done)
    mAnimationFunc = nullptr;
  mDirty = true;
}

void IControl::SetAttachment(IGraphics* graphics, int tag, const char* group)
{
  mGraphics = graphics;
  mTag = tag;
  mGroup = group ? group : "";
}

} // namespace igraphics
} // namespace iplug
