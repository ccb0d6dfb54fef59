#pragma once

#include "ZVEditBoxControl.h"

#include <array>
#include <string>

/** A selector of named entries: an edit box bound to a parameter whose value (0 to 8) picks one of nine
 *  entries, each of which the user may name. Left click: a menu of the entries; any other button: a one-item
 *  "Edit" menu that opens a text entry for the current entry's name. Every edited name is sent to the
 *  plug-in with the whole list. An entry without a name of its own shows the parameter's text for its value.
 *
 *  A value outside 0 to 8 (or not finite), and a group without a parameter, have no current entry: the text
 *  shown is the parameter's, "Edit" cannot be chosen, and a confirmed text names no entry. */
class ZVGroupControl : public ZVEditBoxControl
{
public:
  static constexpr int kNumEntries = 9;
  using EntryNames = std::array<std::string, kNumEntries>;

  /** Tag of the message carrying the names: the data is the address of the control's EntryNames (valid
   *  during the call) and the size is sizeof(EntryNames). The number is the link menu's kMsgTagSendToGroup,
   *  whose data is one byte; the size tells the two apart. */
  static constexpr int kMsgTagEntryNames = 0;

  ZVGroupControl(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IText& text,
                 const iplug::igraphics::IVStyle& style, int bgAlpha);
  ~ZVGroupControl() override = default;

  /** Left button: the names menu; any other button: the "Edit" menu (disabled at value 0). UI thread. */
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  /** A text entry for the current entry's name (the same text "Edit" offers); without a current entry, the
   *  edit box's entry with the displayed string. UI thread. */
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  /** "Edit" chosen: the name entry. Names menu closed (or any menu dismissed): the framework sets the chosen
   *  value, the value is sent (again when unchanged) and the current entry's name is shown. UI thread. */
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* pMenu, int valIdx) override;
  /** Names the current entry, sends the list to the plug-in and shows the text; no redraw. UI thread. */
  void OnTextEntryCompletion(const char* str, int valIdx) override;
  /** Rounded box, then the current entry's name, a space and the parameter's unit. An entry still without a
   *  name takes the parameter's text as its name here. UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;
  /** The names menu: each entry's name (or the parameter's text), the current one checked. UI thread. */
  void ShowValueMenu(int valIdx) override;

  /** Names an entry without redrawing or sending; indices outside 0 to 8 are ignored. UI thread. */
  void SetEntryName(int entryIdx, const char* name);
  /** An entry's name ("" when it has none, or for an index outside 0 to 8). */
  const char* GetEntryName(int entryIdx) const noexcept;
  const EntryNames& GetEntryNames() const noexcept { return entryNames; }
  /** The parameter's current value truncated to a whole number, when that lies in 0 to 8; otherwise -1. */
  int CurrentEntry() const noexcept;

private:
  /** The text offered for editing the current entry: its name, or the parameter's text for its value. */
  std::string CurrentEntryEditText() const;

  EntryNames entryNames;
};
