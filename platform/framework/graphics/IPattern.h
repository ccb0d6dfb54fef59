#pragma once

#include "IColorStop.h"
#include "IGraphicsConstants.h"

#include <initializer_list>
#include <vector>

namespace iplug
{
namespace igraphics
{

/** A fill: one colour, or a linear or radial gradient through colour stops. */
struct IPattern
{
  EPatternType mType = EPatternType::Solid;
  std::vector<IColorStop> mStops;
  // Linear: (x1, y1) -> (x2, y2). Radial: centre (x1, y1), radius r.
  float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f, r = 0.f;

  IPattern(const IColor& color = COLOR_BLACK) : mType(EPatternType::Solid), mStops{IColorStop(color, 0.f)} {}

  static IPattern CreateLinearGradient(float x1, float y1, float x2, float y2,
                                       std::initializer_list<IColorStop> stops)
  {
    IPattern p;
    p.mType = EPatternType::Linear;
    p.mStops.assign(stops.begin(), stops.end());
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    return p;
  }
  static IPattern CreateRadialGradient(float cx, float cy, float radius,
                                       std::initializer_list<IColorStop> stops)
  {
    IPattern p;
    p.mType = EPatternType::Radial;
    p.mStops.assign(stops.begin(), stops.end());
    p.x1 = cx;
    p.y1 = cy;
    p.r = radius;
    return p;
  }

  int NStops() const noexcept { return static_cast<int>(mStops.size()); }
  const IColorStop& GetStop(int idx) const { return mStops[static_cast<size_t>(idx)]; }
  IColor GetStartColor() const { return mStops.empty() ? COLOR_TRANSPARENT : mStops.front().mColor; }
};

} // namespace igraphics
} // namespace iplug
