#pragma once

#include "IVToggleControl.h"
#include "ZSharedControl.h"

/** The framework's vector toggle with the right-click link menu and the link dot in its bottom-right corner.
 *  Clicking and the look are the toggle's own. */
class ZToggleControl : public iplug::igraphics::IVToggleControl, public ZSharedControl
{
public:
  ZToggleControl(const iplug::igraphics::IRECT& bounds, int paramIdx = -1, const char* label = "",
                 const iplug::igraphics::IVStyle& style = iplug::igraphics::DEFAULT_STYLE,
                 const char* offText = "OFF", const char* onText = "ON");
  ~ZToggleControl() override = default;

  /** Right button: the link menu with its bottom-left corner at the mouse point; otherwise the switch's own
   *  handling (a left click toggles). UI thread. */
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  /** Every menu shown for the toggle closes here: the link menu, or a value prompt. UI thread. */
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* pMenu, int valIdx) override;
  /** The toggle, then the link dot over it. UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;
};
