/*
 * Turns the caption into a dark rounded box that is edited only by double-click. The entry opens
 * over the box with value index -1, so the confirmed text returns to OnTextEntryCompletion, which
 * stores it and sends it to the plug-in as a message.
 */
#include "ZVEditBoxControl.h"

#include "IGraphics.h"

using namespace iplug::igraphics;

namespace
{
constexpr float kCornerRadius = 5.f;
constexpr int kEnabledAlpha = 255;
constexpr int kDisabledAlpha = 63;
} // namespace

void ZVEditBoxControl::OnMouseDown(float, float, const IMouseMod&) {}

void ZVEditBoxControl::OnMouseDrag(float, float, float, float, const IMouseMod&) {}

void ZVEditBoxControl::OnMouseDblClick(float, float, const IMouseMod&)
{
  OpenTextEntry(GetStr());
}

void ZVEditBoxControl::OpenTextEntry(const char* str)
{
  // Value index -1: the text never goes to the parameter, it comes back to OnTextEntryCompletion.
  if (auto* pUI = GetUI())
    pUI->CreateTextEntry(*this, mText, GetRECT(), str ? str : "", -1);
}

void ZVEditBoxControl::OnTextEntryCompletion(const char* str, int)
{
  mStr.Set(str ? str : "");
  // The size is the length plus one so the terminating zero travels with the text; the message
  // also carries the bound parameter's index.
  if (auto* pDelegate = GetDelegate())
    pDelegate->SendArbitraryMsgFromUI(kMsgTagEditBoxText, GetParamIdx(0), mStr.GetLength() + 1, mStr.Get());
}

void ZVEditBoxControl::DrawBox(IGraphics& g) const
{
  g.EnableMouseOver(true);
  g.FillRoundRect(IColor(IsDisabled() ? kDisabledAlpha : kEnabledAlpha, 60, 60, 60), GetRECT(), kCornerRadius,
                  nullptr);
}

void ZVEditBoxControl::Draw(IGraphics& g)
{
  DrawBox(g);
  UpdateStringFromParam();
  ITextControl::Draw(g);
}
