#pragma once

#include "ZCaptionControl.h"

/** An editable text box: a caption drawn as a dark rounded box that the user edits by double-clicking;
 *  every confirmed text goes to the plug-in as a message. Clicks and drags do nothing, and a bound parameter
 *  only supplies the text shown (it is never set from here). */
class ZVEditBoxControl : public ZCaptionControl
{
public:
  /** Tag of the message carrying an edited text; the data is the text with its terminating zero. */
  static constexpr int kMsgTagEditBoxText = 99;

  using ZCaptionControl::ZCaptionControl;
  ~ZVEditBoxControl() override = default;

  /** Does nothing: no value menu, default reset or link menu. UI thread. */
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  /** Does nothing. UI thread. */
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  /** A text entry over the whole box holding the displayed string, also when a parameter is bound. UI
   *  thread. */
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  /** Shows the text and sends it to the plug-in; requests no redraw and runs no action. UI thread. */
  void OnTextEntryCompletion(const char* str, int valIdx) override;
  /** Rounded box, then the text in the control's text style (not while it is being edited). UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;

  /** The displayed string ("" when there is none). Hides IControl::GetText (the text style), which stays
   *  reachable under that name. */
  const char* GetText() const noexcept { return GetStr(); }

protected:
  /** Mouse-over tracking on, then the rounded box, dimmed when disabled. */
  void DrawBox(iplug::igraphics::IGraphics& g) const;
  /** Text entry over the whole control, prefilled with str; it comes back through OnTextEntryCompletion. */
  void OpenTextEntry(const char* str);
};
