#pragma once

#include "ITextControl.h"

namespace iplug
{
namespace igraphics
{

/** A text control showing a parameter's display value (and unit); clicks step enumerated values. */
class ICaptionControl : public ITextControl
{
public:
  ICaptionControl(const IRECT& bounds, int paramIdx, const IText& text = IText(),
                  const IColor& bgColor = COLOR_TRANSPARENT, bool showParamLabel = true);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnResize() override;
  void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override;

protected:
  bool mShowParamLabel;
};

} // namespace igraphics
} // namespace iplug
