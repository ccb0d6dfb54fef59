/*
 * Shows a string over a filled background and can shrink its bounds to the measured string when it
 * is initialised. SetStr asks for a redraw only when the text really changes. Draw leaves the
 * string out while this control is the text-entry target.
 */
#include "ITextControl.h"

#include "IGraphics.h"

#include <cstring>

namespace iplug
{
namespace igraphics
{

ITextControl::ITextControl(const IRECT& bounds, const char* str, const IText& text, const IColor& bgColor,
                           bool setBoundsFromString)
    : IControl(bounds), mStr(str ? str : ""), mBGColor(bgColor), mSetBoundsBasedOnStr(setBoundsFromString)
{
  mText = text;
}

void ITextControl::OnInit()
{
  if (mSetBoundsBasedOnStr)
    SetBoundsBasedOnStr();
}

void ITextControl::SetBoundsBasedOnStr()
{
  // Without graphics there is nothing to measure with, so the bounds stay as given.
  if (!mGraphics)
    return;
  IRECT r = mRECT;
  // The measured rectangle, which starts from the current one, replaces both the target and the
  // draw rectangles.
  mGraphics->MeasureText(mText, mStr.Get(), r);
  SetTargetAndDrawRECTs(r);
}

void ITextControl::SetStr(const char* str)
{
  // Null counts as empty, so SetStr(nullptr) on an empty control does nothing.
  if (std::strcmp(mStr.Get(), str ? str : "") != 0)
  {
    mStr.Set(str ? str : "");
    SetDirty(false);
  }
}

void ITextControl::Draw(IGraphics& g)
{
  g.FillRect(mBGColor, mRECT, &mBlend);
  // The string is skipped while this control is the one whose text is being entered.
  if (mStr.GetLength() > 0 && g.GetTextEntryControl() != this)
    g.DrawText(mText, mStr.Get(), mRECT, &mBlend);
}

} // namespace igraphics
} // namespace iplug
