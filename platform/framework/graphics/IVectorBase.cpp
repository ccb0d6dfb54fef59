/*
 * Supplies the layout and drawing shared by the vector controls. An owner calls AttachIControl, so
 * later drawing can use its blend, dirty flag, animation and UI. It calls MakeRects on resize to
 * split its bounds into label, widget and value rectangles, which the Draw helpers then read.
 * DrawWithLayerShadow keeps the shadowed widget in a layer and redraws it only when the owner is
 * dirty or the scale or bounds change.
 */
#include "IVectorBase.h"

#include "IGraphics.h"

#include <algorithm>

namespace iplug
{
namespace igraphics
{

IVectorBase::IVectorBase(const IVStyle& style, bool labelInWidget, bool valueInWidget)
    : mStyle(style), mLabelInWidget(labelInWidget), mValueInWidget(valueInWidget)
{
}

void IVectorBase::AttachIControl(IControl* owner, const char* label)
{
  // Set before the label, so SetLabelStr can mark the owner for redraw.
  mControl = owner;
  SetLabelStr(label);
}

void IVectorBase::SetLabelStr(const char* label)
{
  mLabelStr.Set(label ? label : "");
  // Without an owner, only the string changes.
  if (mControl)
    mControl->SetDirty(false);
}

void IVectorBase::SetValueStr(const char* value)
{
  // Unlike the label, no redraw is requested; the knob and switch call this from inside Draw.
  mValueStr.Set(value ? value : "");
}

IRECT IVectorBase::GetAdjustedHandleBounds(const IRECT& r) const
{
  // Negative padding insets by the frame thickness on every side.
  IRECT h = r.GetPadded(-mStyle.frameThickness);
  // Room for the offset shadow is taken from the right and bottom edges.
  if (mStyle.drawShadows)
  {
    h.R -= mStyle.shadowOffset;
    h.B -= mStyle.shadowOffset;
  }
  // When the insets exceed the area, the rectangle collapses to zero size instead of turning
  // inside out. For example, a 4-wide area with frame 1 and shadow 3 ends with R equal to L.
  if (h.R < h.L)
    h.R = h.L;
  if (h.B < h.T)
    h.B = h.T;
  // For example, widgetFrac 0.5 halves the width and height around the same centre.
  return h.GetScaledAboutCentre(std::clamp(mStyle.widgetFrac, 0.f, 1.f));
}

IRECT IVectorBase::MakeRects(const IRECT& parent, bool)
{
  IRECT client = parent;
  // Both bands start empty, so a band that is switched off makes DrawLabel or DrawValue skip its
  // text.
  mLabelBounds = IRECT();
  mValueBounds = IRECT();
  if (mStyle.showLabel && mLabelStr.GetLength() > 0 && !mLabelInWidget)
  {
    // The band is as tall as the text size, capped at the parent height; for example, 14 in a
    // 100-high parent leaves 86 below it.
    const float h = std::min(mStyle.labelText.mSize, parent.H());
    mLabelBounds = IRECT(parent.L, parent.T, parent.R, parent.T + h);
    client.T += h;
  }
  if (mStyle.showValue && !mValueInWidget)
  {
    // Capped by what remains after the label, so the two bands do not overlap. For example, with
    // both sizes 14 in a 100-high parent, the widget gets 72.
    const float h = std::min(mStyle.valueText.mSize, client.H());
    mValueBounds = IRECT(parent.L, parent.B - h, parent.R, parent.B);
    client.B -= h;
  }
  mWidgetBounds = GetAdjustedHandleBounds(client);
  // Text placed in the widget shares the inset widget rectangle, not the raw client area.
  if (mLabelInWidget)
    mLabelBounds = mWidgetBounds;
  if (mValueInWidget)
    mValueBounds = mWidgetBounds;
  // The client area is returned before the insets, and owners use it as their target rectangle.
  return client;
}

float IVectorBase::GetRoundedCornerRadius(const IRECT& r) const
{
  // For example, roundness 0.5 on an 80 by 40 rectangle gives 0.5 × 0.5 × 40 = 10.
  return std::max(0.f, mStyle.roundness) * 0.5f * std::min(r.W(), r.H());
}

IShadow IVectorBase::GetLayerShadow() const
{
  return IShadow(IPattern(GetColor(kSH)), mStyle.layerShadowBlur, mStyle.layerShadowX, mStyle.layerShadowY,
                 mStyle.layerShadowOpacity, true);
}

void IVectorBase::DrawBackground(IGraphics& g, const IRECT& r)
{
  g.FillRect(GetColor(kBG), r, mControl ? mControl->GetBlend() : nullptr);
}

void IVectorBase::DrawLabel(IGraphics& g)
{
  if (mStyle.showLabel && mLabelStr.GetLength() > 0 && !mLabelBounds.Empty())
    g.DrawText(mStyle.labelText, mLabelStr.Get(), mLabelBounds, mControl ? mControl->GetBlend() : nullptr);
}

void IVectorBase::DrawValue(IGraphics& g, bool)
{
  if (mStyle.showValue && mValueStr.GetLength() > 0 && !mValueBounds.Empty())
  {
    // The value text is left out while this owner is the UI's text-entry control.
    if (mControl && mControl->GetUI() && mControl->GetUI()->GetTextEntryControl() == mControl)
      return;
    g.DrawText(mStyle.valueText, mValueStr.Get(), mValueBounds, mControl ? mControl->GetBlend() : nullptr);
  }
}

void IVectorBase::DrawPressableShape(IGraphics& g, EVShape shape, const IRECT& r, bool pressed,
                                     bool mouseOver, bool disabled)
{
  // A copy, so the disabled dimming leaves the owner's blend unchanged.
  IBlend blend = mControl ? *mControl->GetBlend() : IBlend();
  if (disabled)
    blend.mWeight *= 0.4f;
  const IColor& fill = pressed ? GetColor(kPR) : GetColor(kFG);
  const float radius = GetRoundedCornerRadius(r);
  // Rounded shapes use half the shorter side as the radius, so their ends are fully round; other
  // shapes use the style's roundness.
  auto fillShape = [&](const IColor& c)
  {
    if (shape == EVShape::Ellipse)
      g.FillEllipse(c, r, &blend);
    else if (shape == EVShape::Triangle)
      g.FillTriangle(c, r.L, r.B, r.MW(), r.T, r.R, r.B, &blend);
    else if (shape == EVShape::EndsRounded || shape == EVShape::AllRounded)
      g.FillRoundRect(c, r, 0.5f * std::min(r.W(), r.H()), &blend);
    else
      g.FillRoundRect(c, r, radius, &blend);
  };
  fillShape(fill);
  // The highlight colour is painted over the fill, so its alpha sets how strong the hover looks.
  if (mouseOver && !disabled)
    fillShape(GetColor(kHL));
  // The splash sits above the fill and highlight and below the frame.
  DrawSplash(g, r);
  if (mStyle.drawFrame && mStyle.frameThickness > 0.f)
  {
    // An ellipse's frame is a circle of half the shorter side, so non-square bounds get a circular
    // outline.
    if (shape == EVShape::Ellipse)
      g.DrawCircle(GetColor(kFR), r.MW(), r.MH(), 0.5f * std::min(r.W(), r.H()), &blend,
                   mStyle.frameThickness, mStyle.strokeOptions[0]);
    else
      g.DrawRoundRect(GetColor(kFR), r, radius, &blend, mStyle.frameThickness, mStyle.strokeOptions[0]);
  }
}

void IVectorBase::DrawWithLayerShadow(IGraphics& g, const IRECT& r, const std::function<void()>& draw)
{
  if (!mStyle.drawShadows)
  {
    draw();
    return;
  }
  // Blurring is the costly part of a frame: a control that did not change shows its last shadowed drawing.
  const bool reuse = mShadowedLayer && mControl && !mControl->IsDirty() &&
                     mShadowedLayer->Scale() == g.GetDrawScale() && mShadowedLayer->Bounds() == r;
  // A change in dirtiness, draw scale or bounds redraws into a new layer; without an owner, it
  // redraws every time.
  if (!reuse)
  {
    g.StartLayer(mControl, r, true);
    draw();
    mShadowedLayer = g.EndLayer();
    // The shadow is applied once to the stored layer, so reusing the layer draws it without
    // blurring again.
    g.ApplyLayerDropShadow(mShadowedLayer, GetLayerShadow());
  }
  g.DrawLayer(mShadowedLayer, nullptr);
}

void IVectorBase::DrawSplash(IGraphics& g, const IRECT& clip)
{
  if (!mControl || !mControl->IsAnimating())
    return;
  // As p rises, the highlight alpha fades by the factor 1 - p and the radius grows to p times the
  // longer side. For example, p 0.5 on a 60 by 40 clip gives radius 30 at half the alpha.
  const float p = static_cast<float>(mControl->GetAnimationProgress());
  const IColor hl = GetColor(kHL);
  const IColor c(static_cast<int>(std::clamp(static_cast<float>(hl.A) * (1.f - p), 0.f, 255.f)), hl.R, hl.G,
                 hl.B);
  // The last click point is clamped into the shape's rectangle, so the splash centre lies inside
  // it.
  const float x = std::clamp(mControl->GetLastMouseDownX(), clip.L, clip.R);
  const float y = std::clamp(mControl->GetLastMouseDownY(), clip.T, clip.B);
  const float maxR = std::max(clip.W(), clip.H());
  // At least 1 pixel, so the start of the animation still shows.
  g.FillCircle(c, x, y, std::max(1.f, p * maxR), mControl->GetBlend());
}

} // namespace igraphics
} // namespace iplug
