#pragma once

#include "IControl.h"
#include "IGraphics.h"

/** Right-click link menu ("Send to group" / "Send to all") and its coloured dot, mixed into a control class
 *  beside its framework base. The flags live in the control only: not parameters, not saved, cleared with
 *  every new editor. Everything here runs on the UI thread. */
class ZSharedControl
{
public:
  /** Tags of the messages the link menu sends to the plug-in; the data is one byte, the flag's new state. */
  static constexpr int kMsgTagSendToGroup = 0;
  static constexpr int kMsgTagSendToAll = 1;

  /** Refills linkMenu with the two check items and marks it open; the caller then shows it. UI thread. */
  void CreateLinkMenu();

  /** CreateLinkMenu, then shows the menu for the control over the control's width and height, with its
   *  bottom-left corner at the mouse point. What a right click on an inheriting control does. UI thread. */
  void ShowLinkMenuAt(iplug::igraphics::IControl& control, float x, float y);

  /** Called from the control's OnPopupMenuSelection whenever a menu shown for it closes (menu null when it
   * was dismissed). UI thread. */
  void OnLinkMenuSelection(iplug::igraphics::IPopupMenu* pMenu, int valIdx,
                           iplug::igraphics::IControl& control);

  /** Fills the dot at a whole-pixel centre; the last step of the control's Draw. UI thread. */
  void DrawLinkDot(iplug::igraphics::IGraphics& g, int x, int y) const;

  /** Colour of the dot for the current flags; transparent when neither is set. */
  iplug::igraphics::IColor LinkDotColor() const noexcept;

  iplug::igraphics::IPopupMenu linkMenu;
  bool linkMenuOpen = false;
  bool sendToGroup = false;
  bool sendToAll = false;

private:
  static void SendFlag(iplug::igraphics::IControl& control, int msgTag, const bool& flag);
};
