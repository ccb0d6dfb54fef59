#include "IPanelControl.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

void IPanelControl::Draw(IGraphics& g)
{
  g.PatternFill(mPattern, mRECT, &mBlend);
}

} // namespace igraphics
} // namespace iplug
