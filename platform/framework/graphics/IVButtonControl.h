#pragma once

#include "IControl.h"
#include "IVectorBase.h"

namespace iplug
{
namespace igraphics
{

/** A vector push button: a click runs the action with the button. */
class IVButtonControl : public IControl, public IVectorBase
{
public:
  IVButtonControl(const IRECT& bounds, IActionFunction action = SplashClickActionFunc, const char* label = "",
                  const IVStyle& style = DEFAULT_STYLE, bool labelInButton = true, bool valueInButton = true,
                  EVShape shape = EVShape::Rectangle);

  void Draw(IGraphics& g) override;
  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  virtual void DrawWidget(IGraphics& g);
};

} // namespace igraphics
} // namespace iplug
