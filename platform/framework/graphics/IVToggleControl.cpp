/*
 * Narrows the vector switch to two states with fixed off and on texts. The shape looks pressed
 * while the value is on, rather than while the mouse is held.
 */
#include "IVToggleControl.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

IVToggleControl::IVToggleControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                                 const char* offText, const char* onText)
    : IVSwitchControl(bounds, paramIdx, label, style, true), mOffText(offText ? offText : ""),
      mOnText(onText ? onText : "")
{
  // Two states, so the value alternates between off and on.
  mNumStates = 2;
}

void IVToggleControl::UpdateValueStr()
{
  // Null texts became empty in the constructor, and DrawValue draws nothing for an empty text.
  SetValueStr(GetValue() > 0.5 ? mOnText.c_str() : mOffText.c_str());
}

void IVToggleControl::DrawWidget(IGraphics& g)
{
  DrawPressableShape(g, mShape, mWidgetBounds, GetValue() > 0.5, mMouseIsOver, IsDisabled());
}

} // namespace igraphics
} // namespace iplug
