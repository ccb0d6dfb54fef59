#pragma once

#include "IControl.h"
#include "IVectorBase.h"

namespace iplug
{
namespace igraphics
{

/** A titled, framed panel drawn behind other controls; it holds none of them. */
class IVGroupControl : public IControl, public IVectorBase
{
public:
  IVGroupControl(const IRECT& bounds, const char* label = "", float labelOffset = 10.f,
                 const IVStyle& style = DEFAULT_STYLE);

  void Draw(IGraphics& g) override;
  void OnResize() override;

protected:
  float mLabelOffset;
};

} // namespace igraphics
} // namespace iplug
