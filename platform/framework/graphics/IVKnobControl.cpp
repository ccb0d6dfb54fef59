/*
 * Draws and edits a parameter knob. IKnobControlBase handles dragging, while this class lays out
 * the label and value bands, maps the normalised value onto the style's angle range, and draws the
 * body, track, value arc and pointer. Draw rebuilds the value text from the parameter on every
 * frame before painting it. When the value is editable, a left click on the value band opens text
 * entry instead of starting a drag.
 */
#include "IVKnobControl.h"

#include "../IParam.h"
#include "IGraphics.h"

#include <algorithm>

namespace iplug
{
namespace igraphics
{

namespace
{
// Parts of the knob radius: the arcs' ring and the body inside it.
constexpr float kArcRadiusFrac = 0.85f;
// For example, a 100-pixel square gives r 50, arcs at radius 42.5 and a body of radius 30, leaving
// a gap between them.
constexpr float kBodyRadiusFrac = 0.6f;
} // namespace

IVKnobControl::IVKnobControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                             bool valueIsEditable, bool valueInWidget, EDirection direction, double gearing)
    : IKnobControlBase(bounds, paramIdx, direction, gearing), IVectorBase(style, false, valueInWidget),
      mValueIsEditable(valueIsEditable)
{
  AttachIControl(this, label);
  mText = style.valueText;
  mHideCursorOnDrag = style.hideCursor;
  mShape = EVShape::Ellipse;
}

void IVKnobControl::OnResize()
{
  // The value band is reserved at the bottom unless the value is drawn inside the widget.
  MakeRects(mRECT, true);
  // The whole rectangle, label and value bands included, stays the drag target.
  SetTargetRECT(mRECT);
}

float IVKnobControl::ValueToAngle(double normalized) const noexcept
{
  // A clamped linear map: with the default range of -135 to 135, a value of 0.5 gives 0 degrees
  // and 0.25 gives -67.5.
  return mStyle.startAngle +
         static_cast<float>(std::clamp(normalized, 0., 1.)) * (mStyle.endAngle - mStyle.startAngle);
}

void IVKnobControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // When the value is drawn in the widget, the value band equals the widget area, so a left click
  // anywhere on it edits. With the value hidden and not in the widget, the band is empty and this
  // path never runs.
  if (mValueIsEditable && mod.L && !mValueBounds.Empty() && mValueBounds.Contains(x, y))
  {
    // IControl's handler is used here rather than IKnobControlBase's, so no drag starts.
    IControl::OnMouseDown(x, y, mod);
    PromptUserInput(mValueBounds, 0);
    return;
  }
  IKnobControlBase::OnMouseDown(x, y, mod);
}

void IVKnobControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  IControl::OnMouseOver(x, y, mod);
}

void IVKnobControl::OnPopupMenuSelection(IPopupMenu* menu, int valIdx)
{
  IControl::OnPopupMenuSelection(menu, valIdx);
  if (menu)
    SetDirty(true, valIdx);
}

void IVKnobControl::UpdateValueStr()
{
  const IParam* param = GetParam();
  // Without a parameter, the value string keeps whatever was last set.
  if (!param)
    return;
  WDL_String display;
  // The normalised control value is converted back to the parameter's real value before
  // formatting.
  param->GetDisplay(param->FromNormalized(GetValue()), false, display, true);
  const char* unit = param->GetLabel();
  // A non-empty unit label is appended after a space, for example "440.0" with "Hz" becomes "440.0
  // Hz".
  if (unit && *unit)
  {
    display.Append(" ");
    display.Append(unit);
  }
  SetValueStr(display.Get());
}

void IVKnobControl::Draw(IGraphics& g)
{
  DrawBackground(g, mRECT);
  DrawLabel(g);
  DrawWithLayerShadow(g, mRECT, [&] { DrawWidget(g); });
  // Refreshed just before DrawValue, so the text matches the value the widget was drawn with.
  UpdateValueStr();
  DrawValue(g, mMouseIsOver);
}

void IVKnobControl::DrawWidget(IGraphics& g)
{
  const IRECT square = mWidgetBounds.GetCentredSquare();
  const float cx = square.MW(), cy = square.MH();
  const float r = 0.5f * square.W();
  // A zero-sized widget area draws nothing.
  if (r <= 0.f)
    return;
  const bool disabled = IsDisabled();
  const IRECT body(cx - r * kBodyRadiusFrac, cy - r * kBodyRadiusFrac, cx + r * kBodyRadiusFrac,
                   cy + r * kBodyRadiusFrac);
  // The body looks pressed while it is being dragged.
  DrawPressableShape(g, EVShape::Ellipse, body, mDragging, mMouseIsOver, disabled);
  const float angle = ValueToAngle(GetValue());
  DrawIndicatorTrack(g, angle, cx, cy, r * kArcRadiusFrac);
  DrawPointer(g, angle, cx, cy, r);
}

void IVKnobControl::DrawIndicatorTrack(IGraphics& g, float angle, float cx, float cy, float radius)
{
  g.DrawArc(GetColor(kX3), cx, cy, radius, mStyle.startAngle, mStyle.endAngle, &mBlend,
            mStyle.trackArcThickness, mStyle.strokeOptions[0]);
  // The value arc starts at the anchor's angle. Anchor 0 fills from startAngle; anchor 0.5 fills
  // from the middle, which is 0 degrees for the default range.
  const float anchor = mStyle.startAngle + mStyle.anchor * (mStyle.endAngle - mStyle.startAngle);
  // min and max order the ends, so the arc is valid whether the value lies above or below the
  // anchor.
  g.DrawArc(GetColor(kX1), cx, cy, radius, std::min(anchor, angle), std::max(anchor, angle), &mBlend,
            mStyle.valueArcThickness, mStyle.strokeOptions[1]);
}

void IVKnobControl::DrawPointer(IGraphics& g, float angle, float cx, float cy, float radius)
{
  // The pointer runs from pointerInnerFrac to pointerOuterFrac of the full radius, which is 10 to
  // 40 for r 50 with the defaults.
  g.DrawRadialLine(GetColor(kX2), cx, cy, angle, mStyle.pointerInnerFrac * radius,
                   mStyle.pointerOuterFrac * radius, &mBlend, mStyle.pointerThickness,
                   mStyle.strokeOptions[2]);
}

} // namespace igraphics
} // namespace iplug
