#pragma once

#include "IVSwitchControl.h"

#include <string>

namespace iplug
{
namespace igraphics
{

/** A two-state vector switch with its own off and on texts. */
class IVToggleControl : public IVSwitchControl
{
public:
  IVToggleControl(const IRECT& bounds, int paramIdx = -1, const char* label = "",
                  const IVStyle& style = DEFAULT_STYLE, const char* offText = "OFF",
                  const char* onText = "ON");

  void DrawWidget(IGraphics& g) override;

protected:
  void UpdateValueStr() override;

  std::string mOffText;
  std::string mOnText;
};

} // namespace igraphics
} // namespace iplug
