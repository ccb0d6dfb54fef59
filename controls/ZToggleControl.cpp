/*
 * Routes right-clicks to the shared link menu and every menu closing back through the shared
 * handler. Left clicks and the toggle's look stay the toggle's own, with the link dot drawn over
 * it.
 */
#include "ZToggleControl.h"

#include "IGraphics.h"

using namespace iplug::igraphics;

namespace
{
constexpr float kDotInset = 7.f;
} // namespace

ZToggleControl::ZToggleControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                               const char* offText, const char* onText)
    : IVToggleControl(bounds, paramIdx, label, style, offText, onText)
{
}

void ZToggleControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (mod.R)
    ShowLinkMenuAt(*this, x, y);
  else
    IVToggleControl::OnMouseDown(x, y, mod);
}

void ZToggleControl::OnPopupMenuSelection(IPopupMenu* pMenu, int valIdx)
{
  OnLinkMenuSelection(pMenu, valIdx, *this);
}

void ZToggleControl::Draw(IGraphics& g)
{
  IVToggleControl::Draw(g);
  const IRECT& r = GetRECT();
  // The dot sits kDotInset in from the right and bottom edges, truncated to whole pixels; a box
  // ending at (100, 40) puts it at (93, 33).
  DrawLinkDot(g, static_cast<int>(r.R - kDotInset), static_cast<int>(r.B - kDotInset));
}
