/*
 * Draws a vertical dB meter whose top edge is 0 and bottom edge -span, where span is the integer
 * width of the range. SetLevel clamps levels and records new peaks. Each Draw fills the zone
 * colours, a shading gradient, a mask over the unlit part, the peak line and an optional scale,
 * and advances the smoothed display level and the peak hold by one step. GetDrawExtent walks the
 * same label rows as DrawScale.
 */
#include "ZVMeter.h"

#include "IGraphics.h"
#include "ZLevel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

using namespace iplug::igraphics;

namespace
{
constexpr int kMaskAlpha = 229;
constexpr float kPeakThickness = 2.f;
constexpr float kTickThickness = 1.f;
} // namespace

ZVMeter::ZVMeter(const IRECT& bounds, const IVStyle& style, float lo, float hi, bool showScale)
    : IControl(bounds, -1, nullptr), IVectorBase(style, false, false), mMin(lo), mMax(hi), mValue(lo),
      mShowScale(showScale),
      mShade(IPattern::CreateLinearGradient(
          0.f, 0.f, 0.f, 1.f, {IColorStop(IColor(0, 0, 0, 0), 0.f), IColorStop(IColor(178, 0, 0, 0), 1.f)}))
{
  AttachIControl(this, "");
}

void ZVMeter::SetMinValue(double v) noexcept
{
  mMin = v;
  mValue = v;
}

void ZVMeter::SetMaxValue(double v) noexcept
{
  mMax = v;
}

void ZVMeter::SetLevel(double level)
{
  if (std::isnan(level))
    return;
  // Clamps into [mMin, mMax], then caps at 0: with the range -60..6 a level of 3 becomes 0 and -80
  // becomes -60. A NaN bound makes std::max or std::min yield NaN here.
  const double v = std::min(0., std::min(mMax, std::max(mMin, level)));
  if (std::isnan(v)) // a range that is not a number yet
    return;
  mValue = v;
  // When reversed the held peak is the lowest level, otherwise the highest; mNewPeak makes
  // StepPeakHold restart the hold.
  if (mReversed ? v < mPeak : v > mPeak)
  {
    mPeak = v;
    mNewPeak = true;
  }
  if (!IsHidden() && !IsDisabled())
    SetDirty(false);
}

void ZVMeter::SetMarks(const std::vector<double>& marks)
{
  if (&marks != &mMarks)
    mMarks = marks;
}

double ZVMeter::Span() const noexcept
{
  // Only the width counts: -60.5..0 gives 60, and -60..6 gives 66, which puts -66 at the bottom
  // edge.
  return std::trunc(mMax - mMin);
}

bool ZVMeter::IsDrawableSpan(double span) noexcept
{
  // Rejects NaN, infinite and sub-1 dB spans, which also keeps Fraction and IsOnScale from
  // dividing by zero.
  return std::isfinite(span) && std::fabs(span) >= 1.;
}

double ZVMeter::Fraction(double level, double span) noexcept
{
  // Signs are dropped: level -12 over span 60 gives 0.2, a fifth of the way down.
  const double f = std::fabs(level / span);
  return f < 1. ? f : 1.;
}

bool ZVMeter::IsOnScale(double mark, double span) noexcept
{
  return std::isfinite(mark) && std::fabs(mark / span) <= 1.;
}

const IColor& ZVMeter::ZoneColor(double level) const noexcept
{
  if (level < mZoneLow)
    return GetColor(kFG);
  if (level >= mZoneLow && level < mZoneHigh)
    return GetColor(kX1);
  return GetColor(kX2); // also for a level that is not a number
}

void ZVMeter::StepBallistics(int fps) noexcept
{
  const bool falling = mReversed ? mValue > mDisplayValue : mDisplayValue > mValue;
  mDisplayValue = ZLevel::Smoothed(mDisplayValue, mValue, falling, fps);
}

void ZVMeter::StepPeakHold(int fps) noexcept
{
  if (mNewPeak)
  {
    // A new peak restarts the hold at 2 * fps steps, two seconds when Draw runs fps times a
    // second. When the counter is spent the peak drops to the unlit end, so the next SetLevel sets
    // a fresh one.
    mHoldCounter = 2 * fps;
    mNewPeak = false;
  }
  else if (mHoldCounter > 0)
    --mHoldCounter;
  else
    mPeak = mReversed ? mMax : mMin;
}

void ZVMeter::FormatLabel(double v, char (&buf)[16]) noexcept
{
  const double t = std::trunc(v);
  int i = 0;
  // Clamps before converting, since casting an out-of-range double to int is undefined. INT_MIN's
  // 11 characters plus the terminator fit the 16-byte buffer.
  if (t >= static_cast<double>(INT_MAX))
    i = INT_MAX;
  else if (t <= static_cast<double>(INT_MIN))
    i = INT_MIN;
  else if (!std::isnan(t))
    i = static_cast<int>(t);
  std::snprintf(buf, sizeof buf, "%d", i);
}

bool ZVMeter::BeginDraw(IGraphics& g, double& span)
{
  mBarBlend.mWeight = IsDisabled() ? 0.4f : 1.f;
  DrawBackground(g, GetRECT());
  span = Span();
  return IsDrawableSpan(span);
}

IColor ZVMeter::MaskColor() const noexcept
{
  IColor mask = GetColor(kBG);
  mask.A = kMaskAlpha;
  return mask;
}

void ZVMeter::Draw(IGraphics& g)
{
  double span = 0.;
  if (!BeginDraw(g, span))
    return;
  const IRECT& c = GetRECT();
  const double h = c.H();
  auto lineY = [&](double fraction) { return static_cast<float>(c.T + fraction * h); };

  // Painted in layers: kFG below yLow, kX1 above it, then kX2 over its top part. With span 60, top
  // 0 and height 300: kX2 covers 0..30, kX1 30..60 and kFG 60..300.
  const float yLow = lineY(Fraction(mZoneLow, span));
  const float yHigh = lineY(Fraction(mZoneHigh, span));
  g.FillRect(GetColor(kFG), IRECT(c.L, yLow, c.R, c.B), &mBarBlend);
  g.FillRect(GetColor(kX1), IRECT(c.L, c.T, c.R, yLow), &mBarBlend);
  g.FillRect(GetColor(kX2), IRECT(c.L, c.T, c.R, yHigh), &mBarBlend);

  const float mid = (c.L + c.R) * 0.5f;
  mShade.x1 = mid;
  mShade.y1 = c.T;
  mShade.x2 = mid;
  mShade.y2 = c.B;
  g.PathClear();
  g.PathRect(c);
  g.PathFill(mShade, IFillOptions(EFillRule::Winding, false), nullptr);

  StepBallistics(g.FPS());
  const IColor mask = MaskColor();
  const float yMask = lineY(IsDisabled() ? 1. : Fraction(mDisplayValue, span));
  if (mReversed)
    g.FillRect(mask, IRECT(c.L, yMask, c.R, c.B), nullptr);
  else
    g.FillRect(mask, IRECT(c.L, c.T, c.R, yMask), nullptr);

  StepPeakHold(g.FPS());
  const float yPeak = static_cast<float>(std::trunc(c.T + (IsDisabled() ? 1. : Fraction(mPeak, span)) * h));
  g.DrawLine(ZoneColor(mPeak), c.L, yPeak, c.R, yPeak, &mBarBlend, kPeakThickness, IStrokeOptions());

  if (mShowScale)
    DrawScale(g, span);
}

IRECT ZVMeter::LabelBox(float y) const noexcept
{
  const IRECT& c = GetRECT();
  return IRECT(c.L, y, c.R, y + mStyle.labelText.mSize); // hangs below its tick
}

IRECT ZVMeter::LabelExtent(double value, const IRECT& box) const
{
  char label[16];
  FormatLabel(value, label);
  return GetUI() ? GetUI()->GetTextBounds(mStyle.labelText, label, box) : box;
}

template <class F>
void ZVMeter::ForEachAutomaticLabel(double span, F&& f) const
{
  // As many labels as fit at the label size plus some room, counted up from the bottom edge.
  const IRECT& c = GetRECT();
  const float s = mStyle.labelText.mSize;
  const float hf = c.H();
  if (!(s > 0.f) || !(hf > 0.f))
    return;
  const double h = hf;
  const float d = hf / s + 4.f;
  double step = 1.;
  // With height 300 and label size 12, d is 29. Since 60 × 29 = 1740 exceeds 300, step is ceil(60
  // / (300 / 29)) = 6, and a range from -60 gets labels -60, -54, … up from the bottom edge.
  if (span * d > hf)
    step = std::ceil(span / (hf / d));
  double k = 0.;
  for (double v = std::trunc(mMin); v <= mMax;)
  {
    f(static_cast<float>(std::trunc(c.B - std::fabs(k / span) * h)), v);
    const double next = v + step;
    if (!(next > v)) // a step lost in the level's magnitude
      break;
    v = next;
    k += step;
  }
}

IRECT ZVMeter::GetDrawExtent() const
{
  IRECT extent = GetRECT();
  const double span = Span();
  if (!mShowScale || !IsDrawableSpan(span))
    return extent;
  auto add = [&](float y, double value) { extent = extent.Union(LabelExtent(value, LabelBox(y))); };
  // Uses the same choice as DrawScale, so the extent covers the labels actually drawn.
  if (mMarks.empty())
    ForEachAutomaticLabel(span, add);
  else
    ForEachMark(span, add);
  return extent;
}

void ZVMeter::DrawScale(IGraphics& g, double span)
{
  const IRECT& c = GetRECT();
  char label[16];
  auto tickAndLabel = [&](float y, double value)
  {
    g.DrawLine(GetColor(kFR), c.L, y, c.R, y, &mBarBlend, kTickThickness, IStrokeOptions());
    FormatLabel(value, label);
    g.DrawText(mStyle.labelText, label, LabelBox(y), &mBarBlend);
  };
  if (mMarks.empty())
    ForEachAutomaticLabel(span, tickAndLabel);
  else
    ForEachMark(span, tickAndLabel);
}
