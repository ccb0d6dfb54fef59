#pragma once

#include "IPattern.h"

namespace iplug
{
namespace igraphics
{

/** A layer's drop shadow: pattern, blur radius, offsets, opacity, and whether the content is drawn over it.
 */
struct IShadow
{
  IPattern mPattern;
  float mBlurSize = 0.f;
  float mXOffset = 0.f;
  float mYOffset = 0.f;
  float mOpacity = 1.f;
  bool mDrawForeground = true;

  IShadow(const IPattern& pattern, float blur, float xOffset, float yOffset, float opacity,
          bool drawForeground)
      : mPattern(pattern), mBlurSize(blur), mXOffset(xOffset), mYOffset(yOffset), mOpacity(opacity),
        mDrawForeground(drawForeground)
  {
  }
};

} // namespace igraphics
} // namespace iplug
