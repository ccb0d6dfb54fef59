/*
 * Turns mouse input into value changes. A left press starts a drag and brackets it with Begin/End
 * inform calls to the host. Drags add a delta scaled by the control's size and gearing, the wheel
 * adds fixed steps, and a double click restores the default. Shift or Ctrl makes both ten times
 * finer.
 */
#include "IKnobControlBase.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

namespace
{
constexpr double kFineFactor = 10.0;
constexpr double kWheelStep = 0.01;
} // namespace

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
    : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing)
{
}

void IKnobControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  IControl::OnMouseDown(x, y, mod);
  if (!mod.L)
    return;
  mDragging = true;
  if (mHideCursorOnDrag && mGraphics)
    mGraphics->HideMouseCursor(true);
  if (IGEditorDelegate* dlg = GetDelegate(); dlg && GetParamIdx() >= 0)
    dlg->BeginInformHostOfParamChangeFromUI(GetParamIdx());
  SetDirty(false);
}

void IKnobControlBase::OnMouseUp(float, float, const IMouseMod&)
{
  if (!mDragging)
    return;
  mDragging = false;
  if (mGraphics)
    mGraphics->HideMouseCursor(false);
  if (IGEditorDelegate* dlg = GetDelegate(); dlg && GetParamIdx() >= 0)
    dlg->EndInformHostOfParamChangeFromUI(GetParamIdx());
  SetDirty(false);
}

void IKnobControlBase::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod)
{
  if (!mDragging)
    return;
  double gearing = mGearing;
  if (IsFineControl(mod))
    gearing *= kFineFactor;
  // Zero, negative or NaN gearing leaves the value unchanged.
  if (!(gearing > 0.))
    return;
  double delta;
  // Vertical divides by T - B, a negative height, so moving up raises the value: with height 100
  // and gearing 4, dragging 40 units up gives -40 / -100 / 4 = +0.1.
  if (mDirection == EDirection::Vertical)
    delta = static_cast<double>(dY) / static_cast<double>(mRECT.T - mRECT.B) / gearing;
  else
    delta = static_cast<double>(dX) / static_cast<double>(mRECT.R - mRECT.L) / gearing;
  SetValue(GetValue() + delta);
  SetDirty(true);
}

void IKnobControlBase::OnMouseDblClick(float, float, const IMouseMod&)
{
  SetValueToDefault(GetValIdxForPos(0.f, 0.f));
}

void IKnobControlBase::OnMouseWheel(float, float, const IMouseMod& mod, float d)
{
  // One wheel notch adds 0.01, or 0.001 in fine mode.
  const double step = IsFineControl(mod) ? kWheelStep / kFineFactor : kWheelStep;
  SetValue(GetValue() + step * d);
  SetDirty(true);
}

} // namespace igraphics
} // namespace iplug
