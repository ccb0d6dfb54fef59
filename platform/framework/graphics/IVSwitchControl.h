#pragma once

#include "ISwitchControlBase.h"
#include "IVectorBase.h"

namespace iplug
{
namespace igraphics
{

/** A vector switch: a pressable shape showing the current state's text. */
class IVSwitchControl : public ISwitchControlBase, public IVectorBase
{
public:
  IVSwitchControl(const IRECT& bounds, int paramIdx = -1, const char* label = "",
                  const IVStyle& style = DEFAULT_STYLE, bool valueInButton = true);

  void Draw(IGraphics& g) override;
  void OnResize() override;
  virtual void DrawWidget(IGraphics& g);

protected:
  /** Text for the current state: the parameter's display text, else the state number. */
  virtual void UpdateValueStr();
};

} // namespace igraphics
} // namespace iplug
