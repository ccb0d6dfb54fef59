/*
 * Draws its picture straight to the graphics context, or, with useLayer, into a fresh layer that
 * is then drawn with the control's blend.
 */
#include "ISVGControl.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

ISVGControl::ISVGControl(const IRECT& bounds, const ISVG& svg, bool useLayer)
    : IControl(bounds), mSVG(svg), mUseLayer(useLayer)
{
}

void ISVGControl::SetSVG(const ISVG& svg)
{
  mSVG = svg;
  SetDirty(false);
}

void ISVGControl::Draw(IGraphics& g)
{
  if (!mUseLayer)
  {
    g.DrawSVG(mSVG, mRECT, &mBlend);
    return;
  }
  // The layer is rebuilt on every draw and not kept between draws.
  g.StartLayer(this, mRECT);
  g.DrawSVG(mSVG, mRECT);
  ILayerPtr layer = g.EndLayer();
  g.DrawLayer(layer, &mBlend);
}

} // namespace igraphics
} // namespace iplug
