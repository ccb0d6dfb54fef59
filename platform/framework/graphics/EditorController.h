#pragma once

#include "IGEditorDelegate.h"

#include <memory>
#include <utility>

namespace iplug
{
namespace igraphics
{

class IGraphics;

/** The life of a plug-in's editor window, for format wrappers: open (surface from the make-graphics slot, the
 *  size and scale of the last close, platform window, layout slot, OnUIOpen), idle ticks, close (OnUIClose
 *  first, then the surface and its controls go) and reopen. Every call is made on the UI thread. */
class EditorController
{
public:
  // Out of line, like the destructor: the surface's type is complete only there.
  explicit EditorController(IGEditorDelegate& dlg) noexcept;
  ~EditorController();
  EditorController(const EditorController&) = delete;
  EditorController& operator=(const EditorController&) = delete;

  /** Opens the editor in parent (a platform window handle; null for none). An open editor is moved to the new
   *  parent without a second layout. Returns the surface, or null when none could be made. When a step after
   *  the surface was made throws, what was opened is closed again (OnUIClose once the delegate has the
   *  surface, then the surface goes) and the exception passes on. */
  IGraphics* Open(void* parent);
  /** Closes the editor; nothing when none is open. */
  void Close();
  bool IsOpen() const noexcept { return static_cast<bool>(mGraphics); }
  IGraphics* GetUI() const noexcept { return mGraphics.get(); }

  /** The 20 ms idle tick: the delegate's idle (queued values, OnIdle), then the editor's redraw. */
  void OnTimer();

  /** The editor window's size in pixels: the open window's; else the one the next opening restores (the last
   *  close's size at its scale); else the design size given. Reads no window system. */
  std::pair<int, int> WindowSize(int designWidth, int designHeight) const noexcept;

  /** Size and draw scale recorded at the last close (0 before any). */
  int ClosedWidth() const noexcept { return mClosedWidth; }
  int ClosedHeight() const noexcept { return mClosedHeight; }
  float ClosedScale() const noexcept { return mClosedScale; }

private:
  void Discard() noexcept;

  IGEditorDelegate& mDelegate;
  std::unique_ptr<IGraphics> mGraphics;
  int mClosedWidth = 0;
  int mClosedHeight = 0;
  float mClosedScale = 0.f;
};

} // namespace igraphics
} // namespace iplug
