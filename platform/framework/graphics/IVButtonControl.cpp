/*
 * Implements a momentary vector button. A left press sets the value to 1 and calls SetDirty(true);
 * release sets it to 0 and calls SetDirty(false). OnResize takes its layout from
 * IVectorBase::MakeRects. Draw paints the background, the shadowed widget, the label and the
 * value, and the pressed look is read from the value.
 */
#include "IVButtonControl.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

IVButtonControl::IVButtonControl(const IRECT& bounds, IActionFunction action, const char* label,
                                 const IVStyle& style, bool labelInButton, bool valueInButton, EVShape shape)
    : IControl(bounds, std::move(action)), IVectorBase(style, labelInButton, valueInButton)
{
  AttachIControl(this, label);
  mText = style.valueText;
  mShape = shape;
}

void IVButtonControl::OnResize()
{
  // The target is the area left after any label and value bands, so a click in such a band does
  // not hit the button.
  SetTargetRECT(MakeRects(mRECT));
}

void IVButtonControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // Base handling runs for every mouse button; only a left press latches the value.
  IControl::OnMouseDown(x, y, mod);
  if (!mod.L)
    return;
  SetValue(1.);
  SetDirty(true);
}

void IVButtonControl::OnMouseUp(float, float, const IMouseMod&)
{
  SetValue(0.);
  SetDirty(false);
}

void IVButtonControl::DrawWidget(IGraphics& g)
{
  // Pressed while the value is above 0.5, that is, between press and release.
  DrawPressableShape(g, mShape, mWidgetBounds, GetValue() > 0.5, mMouseIsOver, IsDisabled());
}

void IVButtonControl::Draw(IGraphics& g)
{
  DrawBackground(g, mRECT);
  DrawWithLayerShadow(g, mRECT, [&] { DrawWidget(g); });
  DrawLabel(g);
  DrawValue(g, mMouseIsOver);
}

} // namespace igraphics
} // namespace iplug
