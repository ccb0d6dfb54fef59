/*
 * Fills the pattern once into a cached layer and draws that layer each time, refilling only when
 * the draw scale or the bounds change.
 */
#include "IPanelControl.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

void IPanelControl::Draw(IGraphics& g)
{
  if (!mCache || mCache->Scale() != g.GetDrawScale() || !(mCache->Bounds() == mRECT))
  {
    g.StartLayer(this, mRECT, true);
    g.PatternFill(mPattern, mRECT);
    mCache = g.EndLayer();
  }
  g.DrawLayer(mCache, &mBlend);
}

} // namespace igraphics
} // namespace iplug
