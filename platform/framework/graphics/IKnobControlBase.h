/*
 * Declares a mouse-driven base control whose direction and gearing set how far the pointer must
 * travel to change the value.
 */
#pragma once

#include "IControl.h"

namespace iplug
{
namespace igraphics
{

/** A control whose value follows mouse drags: direction, gearing, fine drag with Shift or Ctrl. */
class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = -1, EDirection direction = EDirection::Vertical,
                   double gearing = 4.0);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  double GetGearing() const noexcept { return mGearing; }
  void SetGearing(double gearing) noexcept { mGearing = gearing; }
  EDirection GetDirection() const noexcept { return mDirection; }
  bool IsFineControl(const IMouseMod& mod) const noexcept { return mod.S || mod.C; }
  bool IsDragging() const noexcept { return mDragging; }

protected:
  EDirection mDirection;
  // With gearing g, a drag of g times the control's width or height changes the value by 1.
  double mGearing;
  // Hides the cursor on a left press; OnMouseUp shows it again whatever this flag says.
  bool mHideCursorOnDrag = true;
  // Set only by a left press; up and drag events that arrive without it are ignored.
  bool mDragging = false;
};

} // namespace igraphics
} // namespace iplug
