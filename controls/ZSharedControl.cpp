/*
 * Implements the link menu mixin. ShowLinkMenuAt rebuilds the two check items and shows them.
 * OnLinkMenuSelection toggles the chosen flag and sends its new state to the plug-in, and the
 * dot's colour follows the flags. linkMenuOpen tells a closing link menu from any other menu the
 * control opened: it is set when the menu is built and cleared after every selection callback.
 */
#include "ZSharedControl.h"

using namespace iplug;
using namespace iplug::igraphics;

namespace
{
constexpr int kCheckedFlag = 4;
constexpr float kDotRadius = 5.f;
} // namespace

void ZSharedControl::CreateLinkMenu()
{
  linkMenuOpen = true;
  linkMenu.Clear(true);
  linkMenu.AddItem("Send to group", sendToGroup ? kCheckedFlag : 0, -1);
  linkMenu.AddItem("Send to all", sendToAll ? kCheckedFlag : 0, -1);
}

void ZSharedControl::ShowLinkMenuAt(IControl& control, float x, float y)
{
  CreateLinkMenu();
  const IRECT& r = control.GetRECT();
  if (auto* pUI = control.GetUI())
    pUI->CreatePopupMenu(control, linkMenu, IRECT(x, y - r.H(), x + r.W(), y), -1);
}

void ZSharedControl::OnLinkMenuSelection(IPopupMenu* pMenu, int valIdx, IControl& control)
{
  if (pMenu)
  {
    if (linkMenuOpen)
    {
      switch (pMenu->GetChosenItemIdx())
      {
      case 0:
        sendToGroup = !sendToGroup;
        SendFlag(control, kMsgTagSendToGroup, sendToGroup);
        break;
      case 1:
        sendToAll = !sendToAll;
        SendFlag(control, kMsgTagSendToAll, sendToAll);
        break;
      default:
        break;
      }
      control.SetDirty(false, -1);
    }
    else
    {
      // A menu the control opened for something else (a value prompt): the framework's own handling.
      control.IControl::OnPopupMenuSelection(pMenu, valIdx);
      control.SetDirty(true, -1);
    }
  }
  // Cleared even when the menu was dismissed, so a later value menu is not taken for the link
  // menu.
  linkMenuOpen = false;
}

void ZSharedControl::SendFlag(IControl& control, int msgTag, const bool& flag)
{
  // The data byte is the flag's new state.
  const unsigned char byte = flag ? 1 : 0;
  if (auto* pDelegate = control.GetDelegate())
    pDelegate->SendArbitraryMsgFromUI(msgTag, control.GetParamIdx(0), 1, &byte);
}

IColor ZSharedControl::LinkDotColor() const noexcept
{
  IColor color(0, 0, 0, 0);
  if (sendToGroup)
    color = IColor(255, 255, 205, 67);
  // With both flags set, this assignment comes last, so the all colour shows.
  if (sendToAll)
    color = IColor(255, 67, 205, 255);
  return color;
}

void ZSharedControl::DrawLinkDot(IGraphics& g, int x, int y) const
{
  g.FillCircle(LinkDotColor(), static_cast<float>(x), static_cast<float>(y), kDotRadius, nullptr);
}
