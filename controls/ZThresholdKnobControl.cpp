/*
 * A vector knob that also draws a threshold as its value arc. SetThreshold maps a value through
 * the bound parameter onto -1..1. DrawIndicatorTrack moves the shown threshold toward that value
 * one drawn frame at a time with ZLevel::Smoothed, rising fast and falling slowly.
 */
#include "ZThresholdKnobControl.h"

#include "IGraphics.h"
#include "IParam.h"
#include "ZLevel.h"

using namespace iplug;
using namespace iplug::igraphics;

ZThresholdKnobControl::ZThresholdKnobControl(const IRECT& bounds, int paramIdx, const char* label,
                                             const IVStyle& style, bool valueIsEditable, bool valueInWidget,
                                             EDirection direction, double gearing)
    : IVKnobControl(bounds, paramIdx, label, style, valueIsEditable, valueInWidget, direction, gearing)
{
}

void ZThresholdKnobControl::SetThreshold(double value)
{
  const IParam* pParam = GetParam(0);
  if (!pParam)
    return;
  // The parameter's own conversion: stepped, clamped, shaped, 0..1.
  mThreshold = 2. * pParam->ToNormalized(value) - 1.;
  SetDirty(false, -1);
}

void ZThresholdKnobControl::DrawIndicatorTrack(IGraphics& g, float, float cx, float cy, float radius)
{
  if (mStyle.trackArcThickness > 0.f)
    g.DrawArc(GetColor(kX3), cx, cy, radius, mStyle.startAngle, mStyle.endAngle, GetBlend(),
              mStyle.trackArcThickness, mStyle.strokeOptions[0]);

  if (mStyle.valueArcThickness > 0.f)
  {
    // The shown value is falling when it is above the target, so the slow fall time applies.
    mDisplayThreshold =
        ZLevel::Smoothed(mDisplayThreshold, mThreshold, mDisplayThreshold > mThreshold, g.FPS());
    // The arc ends at endAngle scaled by the shown threshold: an endAngle of 135 with a shown 0.5
    // ends at 67.5.
    const float end = static_cast<float>(static_cast<double>(mStyle.endAngle) * mDisplayThreshold);
    g.DrawArc(GetColor(kX1), cx, cy, radius, mStyle.startAngle, end, GetBlend(), mStyle.valueArcThickness,
              mStyle.strokeOptions[1]);
  }
}
