#pragma once

#include "EditorController.h"
#include "vst2/ERect.h"

#include <functional>

namespace iplug
{

/** The plug-in's editor as a VST2 host on Linux sees it: a child window of the host's X11 window, whose X
 *  events and 20 ms idle ticks come from the host's editor-idle calls (the interface offers no run loop). The
 *  corner handle's size requests go to the host as size-window requests. Every call is made on the host's UI
 *  thread. */
class IPlugVST2Editor
{
public:
  /** Asks the host to resize its window to width x height pixels; true when it did. */
  using SizeWindowFunc = std::function<bool(int width, int height)>;

  IPlugVST2Editor(IEditorDelegate& dlg, int designWidth, int designHeight, SizeWindowFunc sizeWindow);
  ~IPlugVST2Editor();
  IPlugVST2Editor(const IPlugVST2Editor&) = delete;
  IPlugVST2Editor& operator=(const IPlugVST2Editor&) = delete;

  /** effEditGetRect: the window's rectangle (before opening: the one the next opening gives), from stored
   *  numbers only, so hosts may ask without a display. Valid until the next call. */
  ERect* GetRect() noexcept;
  /** effEditOpen: the editor as a child of the host's window (an X window id); false when it cannot open. An
   *  open editor moves to the new parent. */
  bool Open(void* parentWindow);
  /** effEditClose; nothing when closed. */
  void Close();
  /** effEditIdle: the window's X events, then the idle tick and the redraw; nothing when closed. */
  void Idle();
  bool IsOpen() const noexcept { return mController.IsOpen(); }

private:
  igraphics::EditorController mController;
  int mDesignWidth;
  int mDesignHeight;
  SizeWindowFunc mSizeWindow;
  ERect mRect{};
};

} // namespace iplug
