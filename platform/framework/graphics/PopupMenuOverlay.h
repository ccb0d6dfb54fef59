#pragma once

#include "IPopupMenu.h"
#include "IRECT.h"
#include "IText.h"

namespace iplug
{
namespace igraphics
{

class IControl;
class IGraphics;

/** A popup menu drawn inside the editor: the items' layout, the highlighted item and the drawing. */
class PopupMenuOverlay
{
public:
  static constexpr float kItemHeight = 20.f;
  static constexpr float kPadding = 22.f;

  /** Places the menu with its top-left at the anchor's bottom-left, moved to stay inside the editor. */
  PopupMenuOverlay(IControl& control, IPopupMenu& menu, const IRECT& anchor, int valIdx, float textWidth,
                   const IRECT& editor);

  IControl& Control() const noexcept { return mControl; }
  IPopupMenu& Menu() const noexcept { return mMenu; }
  int ValIdx() const noexcept { return mValIdx; }
  const IRECT& Bounds() const noexcept { return mBounds; }
  IRECT ItemRect(int idx) const noexcept;
  /** The item at the point, or -1. */
  int ItemAt(float x, float y) const noexcept;
  bool Selectable(int idx) const noexcept;
  int Highlight() const noexcept { return mHighlight; }
  void SetHighlight(int idx) noexcept { mHighlight = idx; }
  /** Moves the highlight to the next selectable item in the direction (+1 down, -1 up). */
  void MoveHighlight(int direction) noexcept;
  /** The text shown for an item, with its number when the menu has a prefix. */
  static void ItemLabel(const IPopupMenu& menu, int idx, char* out, int outSize);
  void Draw(IGraphics& g) const;

  static IText MenuText();

private:
  IControl& mControl;
  IPopupMenu& mMenu;
  int mValIdx;
  IRECT mBounds;
  int mHighlight = -1;
};

} // namespace igraphics
} // namespace iplug
