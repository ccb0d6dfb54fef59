#pragma once

#include "IControl.h"
#include "ISVG.h"

namespace iplug
{
namespace igraphics
{

/** Draws an SVG picture fitted into its rectangle with the control's blend. */
class ISVGControl : public IControl
{
public:
  ISVGControl(const IRECT& bounds, const ISVG& svg, bool useLayer = false);

  void Draw(IGraphics& g) override;
  void SetSVG(const ISVG& svg);
  const ISVG& GetSVG() const noexcept { return mSVG; }

protected:
  ISVG mSVG;
  bool mUseLayer;
};

} // namespace igraphics
} // namespace iplug
