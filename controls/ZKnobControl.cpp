/*
 * Adds the shared link menu and link dot to the framework's vector knob. A right click opens the
 * menu, and every popup selection goes through OnLinkMenuSelection, which tells a link choice from
 * the knob's own menus. The dot is drawn last.
 */
#include "ZKnobControl.h"

#include "IGraphics.h"

using namespace iplug::igraphics;

namespace
{
constexpr float kDotInset = 7.f;
} // namespace

ZKnobControl::ZKnobControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                           bool valueIsEditable, bool valueInWidget, EDirection direction, double gearing)
    : IVKnobControl(bounds, paramIdx, label, style, valueIsEditable, valueInWidget, direction, gearing)
{
}

void ZKnobControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (mod.R)
    ShowLinkMenuAt(*this, x, y);
  else
    IVKnobControl::OnMouseDown(x, y, mod);
}

void ZKnobControl::OnPopupMenuSelection(IPopupMenu* pMenu, int valIdx)
{
  OnLinkMenuSelection(pMenu, valIdx, *this);
}

void ZKnobControl::Draw(IGraphics& g)
{
  IVKnobControl::Draw(g);
  const IRECT& r = GetRECT();
  // Centred horizontally and kDotInset pixels above the bottom edge.
  DrawLinkDot(g, static_cast<int>((r.L + r.R) / 2.f), static_cast<int>(r.B - kDotInset));
}
