/*
 * Draws the editor's bottom-right resize triangle and turns its drags into surface resizes. At the
 * press it records how far the pointer sits from the surface's right and bottom edges. Each drag
 * then works out the window size the pointer asks for. In scale mode the draw scale changes and
 * the design size stays; otherwise the design size changes at the current scale. The cursor
 * switches to the diagonal resize arrow while the pointer hovers.
 */
#include "ICornerResizerControl.h"

#include "IGraphics.h"

#include <algorithm>

namespace iplug
{
namespace igraphics
{

// The handle fills the corner of bounds, inset by one pixel. Example: R 400, B 300, size 20 gives
// L 381, T 281, R 399, B 299.
ICornerResizerControl::ICornerResizerControl(const IRECT& bounds, float size, const IColor& color,
                                             const IColor& mouseOverColor, const IColor& dragColor)
    : IControl(IRECT(bounds.R - size + 1.f, bounds.B - size + 1.f, bounds.R - 1.f, bounds.B - 1.f)),
      mSize(size), mColor(color), mMouseOverColor(mouseOverColor), mDragColor(dragColor)
{
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  const IColor& c = mDragging ? mDragColor : (mMouseIsOver ? mMouseOverColor : mColor);
  g.FillTriangle(c, mRECT.L, mRECT.B, mRECT.R, mRECT.T, mRECT.R, mRECT.B);
}

void ICornerResizerControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  IControl::OnMouseDown(x, y, mod);
  if (!mGraphics)
    return;
  mDragging = true;
  // Distance from the pointer to the right edge. Example: width 400, press at x 390 gives 10, so a
  // drag to x 490 asks for width 500.
  mGrabDX = static_cast<float>(mGraphics->Width()) - x;
  mGrabDY = static_cast<float>(mGraphics->Height()) - y;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseUp(float, float, const IMouseMod&)
{
  mDragging = false;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDrag(float x, float y, float, float, const IMouseMod&)
{
  if (!mGraphics || !mDragging)
    return;
  IGraphics& g = *mGraphics;
  const float scale = g.GetDrawScale();
  // Window size the pointer asks for, in device pixels.
  const float newW = (x + mGrabDX) * scale;
  const float newH = (y + mGrabDY) * scale;
  // At scale 1 with width 400 and height 300, asking for 500 by 300 gives s = max(1.25, 1) = 1.25,
  // limited to the kMinScale..kMaxScale range.
  if (g.GetResizerMode() == EUIResizerMode::Scale)
  {
    const float s =
        std::clamp(std::max(newW / static_cast<float>(g.Width()), newH / static_cast<float>(g.Height())),
                   kMinScale, kMaxScale);
    if (s != scale)
      g.Resize(g.Width(), g.Height(), s);
  }
  else
  {
    // Size mode: the design size becomes the requested pixels divided by the scale, truncated to
    // whole units and at least 1.
    g.Resize(std::max(1, static_cast<int>(newW / scale)), std::max(1, static_cast<int>(newH / scale)), scale);
  }
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  if (mGraphics)
    mGraphics->SetMouseCursor(ECursor::SIZENWSE);
  IControl::OnMouseOver(x, y, mod);
}

void ICornerResizerControl::OnMouseOut()
{
  if (mGraphics)
    mGraphics->SetMouseCursor(ECursor::ARROW);
  IControl::OnMouseOut();
}

} // namespace igraphics
} // namespace iplug
