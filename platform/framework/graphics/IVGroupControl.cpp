/*
 * Draws a framed, rounded panel with a title band, laid out by its own OnResize rather than
 * MakeRects. The frame is inset by half its thickness so the stroke stays inside the bounds. The
 * label band sits labelOffset below the inner top edge.
 */
#include "IVGroupControl.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

IVGroupControl::IVGroupControl(const IRECT& bounds, const char* label, float labelOffset,
                               const IVStyle& style)
    : IControl(bounds), IVectorBase(style, false, false), mLabelOffset(labelOffset)
{
  AttachIControl(this, label);
}

void IVGroupControl::OnResize()
{
  // For example, frameThickness 2 insets by 1 on each side, so a centred 2-pixel stroke ends at
  // mRECT's edge.
  const IRECT inner = mRECT.GetPadded(-0.5f * mStyle.frameThickness);
  mWidgetBounds = inner;
  // The label band is twice the label text size tall, for example 28 for the 14-point default.
  const float h = 2.f * mStyle.labelText.mSize;
  mLabelBounds = IRECT(inner.L, inner.T + mLabelOffset, inner.R, inner.T + mLabelOffset + h);
  // The group shows no value, so the value band is emptied.
  mValueBounds = IRECT();
  // The whole rectangle is the target, not just the label band.
  SetTargetRECT(mRECT);
}

void IVGroupControl::Draw(IGraphics& g)
{
  const float radius = GetRoundedCornerRadius(mWidgetBounds);
  DrawWithLayerShadow(g, mRECT, [&] { g.FillRoundRect(GetColor(kBG), mWidgetBounds, radius, &mBlend); });
  if (mStyle.drawFrame && mStyle.frameThickness > 0.f)
    g.DrawRoundRect(GetColor(kFR), mWidgetBounds, radius, &mBlend, mStyle.frameThickness,
                    mStyle.strokeOptions[0]);
  DrawLabel(g);
}

} // namespace igraphics
} // namespace iplug
