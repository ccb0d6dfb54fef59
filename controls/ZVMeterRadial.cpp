#include "ZVMeterRadial.h"

#include "IGraphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace iplug::igraphics;

namespace
{
constexpr float kNeedleThickness = 2.f;
constexpr float kLabelWidth = 40.f;
constexpr float kShadeOverhang = 2.f;
} // namespace

ZVMeterRadial::ZVMeterRadial(const IRECT& bounds, const IVStyle& style, float lo, float hi, bool showScale)
    : ZVMeter(bounds, style, lo, hi, showScale),
      mFanShade(IPattern::CreateRadialGradient(
          0.f, 0.f, 1.f, {IColorStop(IColor(0, 0, 0, 0), 0.3f), IColorStop(IColor(255, 32, 32, 32), 1.f)}))
{
}

void ZVMeterRadial::Draw(IGraphics& g)
{
  double span = 0.;
  if (!BeginDraw(g, span))
    return;
  if (!HasFan())
    return;
  const IRECT& c = GetRECT();

  // Angles in degrees, 0 up and clockwise. alpha is the half-angle of the fan about the horizontal.
  const float w = c.W();
  const float h = c.H();
  const float cx = mPivotLeft ? c.L : c.R;
  const float cy = (c.T + c.B) * 0.5f;
  const float atanWH = static_cast<float>(std::atan(w / (h * 0.5)));
  const float alpha = static_cast<float>((atanWH * 180.f) / std::numbers::pi);
  const float end0 = mPivotLeft ? alpha : -alpha;                // level 0
  const float end1 = mPivotLeft ? 180.f - alpha : alpha - 180.f; // level -span
  auto angleOf = [&](double fraction) { return static_cast<float>(end0 + fraction * (end1 - end0)); };
  // The sector from fraction f0 (the side of the 0 end) to f1, its angles handed over in clockwise order.
  auto fillSector = [&](const IColor& color, double f0, double f1)
  {
    const float a0 = angleOf(f0), a1 = angleOf(f1);
    if (mPivotLeft)
      g.FillArc(color, cx, cy, w, a0, a1, &mBarBlend);
    else
      g.FillArc(color, cx, cy, w, a1, a0, &mBarBlend);
  };
  auto needle = [&](const IColor& color, double fraction)
  {
    g.DrawRadialLine(color, cx, cy, angleOf(fraction), 0.f, w, &mBarBlend, kNeedleThickness,
                     IStrokeOptions());
  };

  fillSector(GetColor(kFG), 0., 1.);
  fillSector(GetColor(kX1), 0., Fraction(mZoneLow, span));
  fillSector(GetColor(kX2), 0., Fraction(mZoneHigh, span));

  StepBallistics(g.FPS());
  const IColor mask = MaskColor();
  const double f = IsDisabled() ? 1. : Fraction(mDisplayValue, span);
  if (mReversed)
    fillSector(mask, f, 1.);
  else
    fillSector(mask, 0., f);

  StepPeakHold(g.FPS());
  needle(ZoneColor(mPeak), IsDisabled() ? 1. : Fraction(mPeak, span));

  const bool scale = mShowScale && !mMarks.empty();
  if (scale)
    for (const double m : mMarks)
      if (IsOnScale(m, span))
        needle(GetColor(kFR), Fraction(m, span));

  mFanShade.x1 = cx;
  mFanShade.y1 = cy;
  mFanShade.r = w;
  g.PathClear();
  g.PathMoveTo(cx, cy);
  g.PathArc(cx, cy, w + kShadeOverhang, std::min(end0, end1), std::max(end0, end1), EWinding::CW);
  g.PathClose();
  g.PathFill(mFanShade, IFillOptions(EFillRule::Winding, false), nullptr);

  if (!scale)
    return;
  // Labels follow the bar meter's straight scale in height, in a box at the side away from the pivot.
  char label[16];
  ForEachMark(span,
              [&](float y, double m)
              {
                FormatLabel(m, label);
                g.DrawText(mStyle.labelText, label, MarkLabelBox(y), &mBarBlend);
              });
}

bool ZVMeterRadial::HasFan() const noexcept
{
  // Without a width or a height the fan has no half-angle (0 x 0 gives atan(0 / 0)).
  return GetRECT().W() > 0.f && GetRECT().H() > 0.f;
}

IRECT ZVMeterRadial::MarkLabelBox(float y) const noexcept
{
  const IRECT& c = GetRECT();
  const float s = mStyle.labelText.mSize;
  return mPivotLeft ? IRECT(std::trunc(c.R - kLabelWidth), y, std::trunc(c.R), y + s)
                    : IRECT(std::trunc(c.L), y, std::trunc(c.L + kLabelWidth), y + s);
}

IRECT ZVMeterRadial::GetDrawExtent() const
{
  IRECT extent = GetRECT();
  const double span = Span();
  if (!HasFan() || !mShowScale || !IsDrawableSpan(span))
    return extent;
  ForEachMark(span, [&](float y, double m) { extent = extent.Union(LabelExtent(m, MarkLabelBox(y))); });
  return extent;
}
