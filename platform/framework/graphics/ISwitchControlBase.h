#pragma once

#include "IControl.h"

namespace iplug
{
namespace igraphics
{

/** A control with a number of states; a click advances to the next one and sends it. */
class ISwitchControlBase : public IControl
{
public:
  ISwitchControlBase(const IRECT& bounds, int paramIdx = -1, IActionFunction action = nullptr,
                     int numStates = 2);

  void OnInit() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override;

  int GetNumStates() const noexcept { return mNumStates; }
  /** The state the normalised value stands for, 0..states-1. */
  int GetSelectedIdx() const noexcept;

protected:
  int mNumStates;
  bool mMouseDown = false;
};

} // namespace igraphics
} // namespace iplug
