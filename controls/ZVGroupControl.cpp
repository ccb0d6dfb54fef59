#include "ZVGroupControl.h"

#include "IGraphics.h"
#include "IParam.h"

#include <cmath>

using namespace iplug;
using namespace iplug::igraphics;

namespace
{
constexpr int kDisabledFlag = 1;
constexpr int kCheckedFlag = 4;

/** The value truncated to a whole number; -1 when it is not finite or far outside any menu. */
int Truncated(double value) noexcept
{
  if (!std::isfinite(value) || std::fabs(value) > 1e9)
    return -1;
  return static_cast<int>(std::trunc(value));
}
} // namespace

ZVGroupControl::ZVGroupControl(const IRECT& bounds, int paramIdx, const IText& text, const IVStyle& style,
                               int bgAlpha)
    : ZVEditBoxControl(bounds, paramIdx, text, style, bgAlpha, "")
{
}

int ZVGroupControl::CurrentEntry() const noexcept
{
  const IParam* pParam = GetParam(0);
  if (!pParam)
    return -1;
  const int entry = Truncated(pParam->Value());
  return entry >= 0 && entry < kNumEntries ? entry : -1;
}

const char* ZVGroupControl::GetEntryName(int entryIdx) const noexcept
{
  return entryIdx >= 0 && entryIdx < kNumEntries ? entryNames[static_cast<size_t>(entryIdx)].c_str() : "";
}

void ZVGroupControl::SetEntryName(int entryIdx, const char* name)
{
  if (entryIdx >= 0 && entryIdx < kNumEntries)
    entryNames[static_cast<size_t>(entryIdx)] = name ? name : "";
}

std::string ZVGroupControl::CurrentEntryEditText() const
{
  const int entry = CurrentEntry();
  if (entry < 0)
    return {};
  const std::string& name = entryNames[static_cast<size_t>(entry)];
  return name.empty() ? GetParam(0)->GetDisplayText(entry) : name;
}

void ZVGroupControl::OnMouseDown(float, float, const IMouseMod& mod)
{
  if (mod.L)
  {
    ShowValueMenu(0);
    return;
  }
  // The "Edit" menu is built in linkMenu; linkMenuOpen tells its closing apart from the names menu's.
  linkMenuOpen = true;
  linkMenu.Clear(true);
  // "Edit" cannot be chosen at value 0, nor for a value without an entry (there is nothing to name).
  const bool editable = CurrentEntry() >= 0 && GetParam(0)->Value() != 0.;
  linkMenu.AddItem("Edit", editable ? 0 : kDisabledFlag, -1);
  if (auto* pUI = GetUI())
    pUI->CreatePopupMenu(*this, linkMenu, GetRECT(), -1);
}

void ZVGroupControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  // The displayed string carries a space and the unit after the name; editing the name itself keeps an
  // unchanged confirmation from growing it.
  if (CurrentEntry() >= 0)
    OpenTextEntry(CurrentEntryEditText().c_str());
  else
    ZVEditBoxControl::OnMouseDblClick(x, y, mod);
}

void ZVGroupControl::OnPopupMenuSelection(IPopupMenu* pMenu, int valIdx)
{
  if (linkMenuOpen && pMenu)
  {
    // The value may have moved while the menu was open; without a current entry there is nothing to name.
    if (pMenu->GetChosenItemIdx() == 0 && CurrentEntry() >= 0)
      OpenTextEntry(CurrentEntryEditText().c_str());
  }
  else
  {
    IControl::OnPopupMenuSelection(pMenu, valIdx);
    SetDirty(true, -1);
    if (const int entry = CurrentEntry(); entry >= 0)
      mStr.Set(entryNames[static_cast<size_t>(entry)].c_str());
  }
  linkMenuOpen = false;
}

void ZVGroupControl::OnTextEntryCompletion(const char* str, int)
{
  const char* text = str ? str : "";
  if (const int entry = CurrentEntry(); entry >= 0)
    entryNames[static_cast<size_t>(entry)] = text;
  if (auto* pDelegate = GetDelegate())
    pDelegate->SendArbitraryMsgFromUI(kMsgTagEntryNames, GetParamIdx(0), static_cast<int>(sizeof(entryNames)),
                                      &entryNames);
  mStr.Set(text);
}

void ZVGroupControl::Draw(IGraphics& g)
{
  DrawBox(g);
  if (const IParam* pParam = GetParam(0))
  {
    WDL_String display;
    if (const int entry = CurrentEntry(); entry >= 0)
    {
      std::string& name = entryNames[static_cast<size_t>(entry)];
      // From now on the entry keeps the parameter's text as its name.
      if (name.empty())
      {
        pParam->GetDisplay(pParam->Value(), false, display, true);
        name = display.Get();
      }
      display.Set(name.c_str());
    }
    else
    {
      pParam->GetDisplay(pParam->Value(), false, display, true);
    }
    display.Append(" ");
    display.Append(pParam->GetLabel());
    SetStr(display.Get());
  }
  ITextControl::Draw(g);
}

void ZVGroupControl::ShowValueMenu(int valIdx)
{
  const IParam* pParam = GetParam(valIdx);
  if (!pParam)
    return;

  const int n = pParam->NDisplayTexts();
  // Not the "Edit" menu: the choice goes to the framework, which sets the parameter to the item's index.
  linkMenu.Clear(true);
  const int current = Truncated(pParam->Value());
  for (int i = 0; i < n; ++i)
  {
    const char* name = GetEntryName(i);
    linkMenu.AddItem(*name ? name : pParam->GetDisplayText(i), i == current ? kCheckedFlag : 0, -1);
  }
  if (auto* pUI = GetUI())
    pUI->CreatePopupMenu(*this, linkMenu, GetRECT(), valIdx);
}
