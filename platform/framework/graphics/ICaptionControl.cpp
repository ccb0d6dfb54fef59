/*
 * Shows a parameter's display text, with its unit label if asked, and changes the parameter on a
 * click. A left click on an enumerated parameter steps to the next value. A right click opens the
 * surface's value prompt, and a menu choice marks the control for redraw.
 */
#include "ICaptionControl.h"

#include "../IParam.h"
#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

ICaptionControl::ICaptionControl(const IRECT& bounds, int paramIdx, const IText& text, const IColor& bgColor,
                                 bool showParamLabel)
    : ITextControl(bounds, "", text, bgColor), mShowParamLabel(showParamLabel)
{
  SetParamIdx(paramIdx);
  // Double-clicks arrive as mouse-downs, so quick clicks keep stepping rather than being lost.
  mDblAsSingleClick = true;
}

void ICaptionControl::OnResize()
{
  SetTargetRECT(mRECT);
}

void ICaptionControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  IControl::OnMouseDown(x, y, mod);
  const IParam* param = GetParam();
  if (!param)
    return;
  if (mod.L && param->NDisplayTexts() > 0)
  {
    // Step to the next value, wrapping around.
    const double lo = param->GetMin(), hi = param->GetMax();
    // Example: min 0, max 2, value 2 gives 3, which is above the max, so the value wraps to 0.
    double v = param->Value() + 1.;
    if (v > hi)
      v = lo;
    SetValue(param->ToNormalized(v));
    SetDirty(true);
  }
  else if (mod.R)
    PromptUserInput();
}

void ICaptionControl::OnPopupMenuSelection(IPopupMenu* menu, int valIdx)
{
  IControl::OnPopupMenuSelection(menu, valIdx);
  if (menu)
    SetDirty(true, valIdx);
}

void ICaptionControl::Draw(IGraphics& g)
{
  if (const IParam* param = GetParam())
  {
    WDL_String display;
    param->GetDisplay(param->Value(), false, display, true);
    if (mShowParamLabel)
    {
      display.Append(" ");
      display.Append(param->GetLabel());
    }
    // The text is rebuilt from the parameter at each draw, so it follows changes from the host
    // with no separate update.
    mStr.Set(display.Get());
  }
  ITextControl::Draw(g);
}

} // namespace igraphics
} // namespace iplug
