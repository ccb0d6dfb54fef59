#include "ZThresholdKnobControl.h"

#include "IGraphics.h"
#include "IParam.h"

#include <cmath>

using namespace iplug;
using namespace iplug::igraphics;

namespace
{
// Time constants of the arc, in seconds: an almost instant rise and a slow fall.
constexpr double kRiseTime = 0.0015;
constexpr double kFallTime = 0.3;
} // namespace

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
    const double t = mDisplayThreshold > mThreshold ? kFallTime : kRiseTime;
    // A surface without a frame rate has no frames to smooth over: the arc jumps to the threshold.
    const int fps = g.FPS();
    const double c = fps > 0 ? std::exp(-1. / (fps * t)) : 0.;
    mDisplayThreshold = (1. - c) * mThreshold + c * mDisplayThreshold;
    const float end = static_cast<float>(static_cast<double>(mStyle.endAngle) * mDisplayThreshold);
    g.DrawArc(GetColor(kX1), cx, cy, radius, mStyle.startAngle, end, GetBlend(), mStyle.valueArcThickness,
              mStyle.strokeOptions[1]);
  }
}
