#pragma once

#include "IVKnobControl.h"
#include "ZSharedControl.h"

/** The framework's vector knob with the right-click link menu and the link dot, centred under the knob.
 *  Dragging, clicks, typed entry and the look are the knob's own. */
class ZKnobControl : public iplug::igraphics::IVKnobControl, public ZSharedControl
{
public:
  ZKnobControl(const iplug::igraphics::IRECT& bounds, int paramIdx, const char* label = "",
               const iplug::igraphics::IVStyle& style = iplug::igraphics::DEFAULT_STYLE,
               bool valueIsEditable = false, bool valueInWidget = false,
               iplug::igraphics::EDirection direction = iplug::igraphics::EDirection::Vertical,
               double gearing = 4.0);
  ~ZKnobControl() override = default;

  /** Right button: the link menu with its bottom-left corner at the mouse point; otherwise the knob's own
   *  handling. UI thread. */
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  /** Every menu shown for the knob closes here: the link menu, or the knob's own value prompt. UI thread. */
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* pMenu, int valIdx) override;
  /** The knob, then the link dot over it. UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;
};
