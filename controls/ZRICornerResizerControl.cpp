#include "ZRICornerResizerControl.h"

#include "IGraphics.h"

using namespace iplug::igraphics;

ZRICornerResizerControl::ZRICornerResizerControl(const IRECT& bounds, float size)
    : ICornerResizerControl(bounds, size)
{
}

void ZRICornerResizerControl::Draw(IGraphics& g)
{
  const IRECT& r = GetRECT();
  // Lower-right half of the square, below the diagonal from bottom-left to top-right.
  g.FillTriangle(IColor(128, 255, 205, 67), r.L, r.B, r.R, r.T, r.R, r.B, nullptr);
}
