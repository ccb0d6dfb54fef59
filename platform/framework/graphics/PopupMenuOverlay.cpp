/*
 * Lays out, hit-tests and draws a popup menu as a column of fixed-height rows inside the editor.
 * The constructor fixes the bounds once, and ItemRect and ItemAt both derive rows from those
 * bounds and kItemHeight, so what is drawn and what the pointer hits agree. The highlight, -1 for
 * none, is set directly or moved by MoveHighlight over selectable items only, and Draw paints it
 * together with check dots, separators and dimmed items. The control, menu and value index are
 * held for whoever acts on the chosen item.
 */
#include "PopupMenuOverlay.h"

#include "IGraphics.h"

#include <algorithm>
#include <cstdio>

namespace iplug
{
namespace igraphics
{

PopupMenuOverlay::PopupMenuOverlay(IControl& control, IPopupMenu& menu, const IRECT& anchor, int valIdx,
                                   float textWidth, const IRECT& editor)
    : mControl(control), mMenu(menu), mValIdx(valIdx)
{
  // Width is the label width plus padding on both sides, capped at the editor's width; an empty
  // menu still gets one row of height.
  const float w = std::min(textWidth + 2.f * kPadding, editor.W());
  const float h = std::min(kItemHeight * static_cast<float>(std::max(menu.NItems(), 1)), editor.H());
  float l = anchor.L;
  float t = anchor.B;
  // The cap on w keeps editor.R - w at or above editor.L, as std::clamp needs; e.g. editor 0..400,
  // w 150, anchor at 300 gives l = 250.
  l = std::clamp(l, editor.L, editor.R - w);
  // A menu that would run past the bottom is lifted to end at the editor's bottom; the max below
  // keeps the top inside when the anchor lies above the editor.
  if (t + h > editor.B)
    t = std::max(editor.T, editor.B - h);
  t = std::max(t, editor.T);
  mBounds = IRECT(l, t, l + w, t + h);
}

IRECT PopupMenuOverlay::ItemRect(int idx) const noexcept
{
  const float t = mBounds.T + kItemHeight * static_cast<float>(idx);
  return {mBounds.L, t, mBounds.R, t + kItemHeight};
}

int PopupMenuOverlay::ItemAt(float x, float y) const noexcept
{
  if (!mBounds.Contains(x, y))
    return -1;
  // Rows come from division: bounds top 100 and 20 px rows put y = 145 in row 2. The range check
  // rejects the single row of an empty menu.
  const int idx = static_cast<int>((y - mBounds.T) / kItemHeight);
  return idx >= 0 && idx < mMenu.NItems() ? idx : -1;
}

bool PopupMenuOverlay::Selectable(int idx) const noexcept
{
  const IPopupMenu::Item* item = mMenu.GetItem(idx);
  // Nonexistent, disabled, separator and title items can never take the highlight.
  return item && item->GetEnabled() && !item->GetIsSeparator() &&
         !(item->GetFlags() & IPopupMenu::Item::kTitle);
}

void PopupMenuOverlay::MoveHighlight(int direction) noexcept
{
  const int n = mMenu.NItems();
  int idx = mHighlight;
  for (int step = 0; step < n; ++step)
  {
    // From no highlight the search starts at the first item going down or the last going up;
    // otherwise it wraps, adding n so that -1 from index 0 gives n - 1. At most n tries are made,
    // so a menu with nothing selectable, or no items, keeps its highlight.
    idx = idx < 0 ? (direction > 0 ? 0 : n - 1) : (idx + direction + n) % n;
    if (Selectable(idx))
    {
      mHighlight = idx;
      return;
    }
  }
}

void PopupMenuOverlay::ItemLabel(const IPopupMenu& menu, int idx, char* out, int outSize)
{
  const IPopupMenu::Item* item = menu.GetItem(idx);
  const char* text = item ? item->GetText() : "";
  // For index 2, prefix 1 gives "3: Text" and prefix 2 gives "3. Text"; snprintf cuts longer
  // labels to outSize.
  if (menu.GetPrefix() == 1)
    std::snprintf(out, static_cast<size_t>(outSize), "%d: %s", idx + 1, text);
  else if (menu.GetPrefix() == 2)
    std::snprintf(out, static_cast<size_t>(outSize), "%d. %s", idx + 1, text);
  else
    std::snprintf(out, static_cast<size_t>(outSize), "%s", text);
}

IText PopupMenuOverlay::MenuText()
{
  return IText(14.f, COLOR_BLACK, DEFAULT_FONT, EAlign::Near, EVAlign::Middle);
}

void PopupMenuOverlay::Draw(IGraphics& g) const
{
  g.FillRect(IColor(255, 240, 240, 240), mBounds);
  g.DrawRect(IColor(255, 90, 90, 90), mBounds);
  const IText text = MenuText();
  IText disabled = text;
  disabled.mFGColor = IColor(255, 150, 150, 150);
  char label[512];
  for (int i = 0; i < mMenu.NItems(); ++i)
  {
    const IRECT r = ItemRect(i);
    const IPopupMenu::Item* item = mMenu.GetItem(i);
    // Separator rows get only a centred line: no highlight, check or text.
    if (item->GetIsSeparator())
    {
      g.DrawLine(IColor(255, 180, 180, 180), r.L + 4.f, r.MH(), r.R - 4.f, r.MH());
      continue;
    }
    if (i == mHighlight)
      g.FillRect(IColor(255, 60, 120, 200), r);
    if (item->GetChecked())
      g.FillCircle(i == mHighlight ? COLOR_WHITE : COLOR_BLACK, r.L + kPadding * 0.5f, r.MH(), 3.f);
    ItemLabel(mMenu, i, label, sizeof(label));
    // Unselectable items are grey, and the highlighted row's text turns white over the blue fill.
    IText t = Selectable(i) ? text : disabled;
    if (i == mHighlight)
      t.mFGColor = COLOR_WHITE;
    // The text starts after the padding column, where the check dot sits.
    g.DrawText(t, label, IRECT(r.L + kPadding, r.T, r.R - 4.f, r.B));
  }
}

} // namespace igraphics
} // namespace iplug
