/*
 * Declares the corner handle that drags the editor's scale or size. Its three colours show the
 * idle, hovered and dragging states.
 */
#pragma once

#include "IControl.h"

namespace iplug
{
namespace igraphics
{

/** The handle in the editor's bottom-right corner: dragging it scales (or sizes) the editor. */
class ICornerResizerControl : public IControl
{
public:
  // Limits of the draw scale in scale mode; a drag past them stops at the limit.
  static constexpr float kMinScale = 0.5f;
  static constexpr float kMaxScale = 2.f;

  ICornerResizerControl(const IRECT& bounds, float size, const IColor& color = IColor(128, 127, 127, 127),
                        const IColor& mouseOverColor = IColor(160, 127, 127, 127),
                        const IColor& dragColor = IColor(192, 127, 127, 127));

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;

protected:
  float mSize;
  IColor mColor;
  IColor mMouseOverColor;
  IColor mDragColor;
  bool mDragging = false;
  // Distance at the press from the pointer to the surface's right and bottom edges. While
  // dragging, those edges stay that far from the pointer.
  float mGrabDX = 0.f;
  float mGrabDY = 0.f;
};

} // namespace igraphics
} // namespace iplug
