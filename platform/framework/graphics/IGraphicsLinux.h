#pragma once

#include "IGraphicsCairo.h"

#include <functional>

typedef struct _XDisplay Display;

namespace iplug
{
namespace igraphics
{

/** The X11 editor surface: a child window of the host's window (or a top-level window without a parent) with
 * the XEmbed info property, painted from the surface's image through Cairo. It has no thread of its own: the
 * host's run loop calls ProcessEvents when ConnectionFD() is readable and OnIdleTick on its timer. UI thread.
 */
class IGraphicsLinux : public IGraphicsCairo
{
public:
  /** The window wants a new size in pixels (after a draw-scale change); the view tells its host frame. */
  using ResizeRequestFunc = std::function<void(int width, int height)>;

  IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsLinux() override;

  /** parent is the host's X window id (cast to a pointer); null makes a top-level window, or, when no display
   *  can be opened, no window at all (the surface then only draws into its image). */
  bool OpenWindow(void* parent) override;
  void CloseWindow() override;
  bool WindowIsOpen() const noexcept override { return mWindow != 0; }

  /** The X connection's file descriptor, -1 without a window. */
  int ConnectionFD() const noexcept;
  /** Handles every event that has arrived. */
  void ProcessEvents();
  void OnIdleTick() override;
  unsigned long GetWindow() const noexcept { return mWindow; }
  Display* GetDisplay() const noexcept { return mDisplay; }
  void SetResizeRequestFunc(ResizeRequestFunc func) { mResizeRequest = std::move(func); }
  /** True once the window manager asked a top-level window to close. */
  bool CloseRequested() const noexcept { return mCloseRequested; }

protected:
  void PlatformResized() override;
  void PlatformSetCursor(ECursor cursor) override;
  void PlatformHideCursor(bool hide) override;
  void PlatformFrameReady() override;

private:
  bool CreateWindow(void* parent);
  void Paint();
  void ReleaseWindow();
  void HandleEvent(void* event);
  void ApplyCursor();

  Display* mDisplay = nullptr;
  unsigned long mWindow = 0;
  unsigned long mCursor = 0;
  unsigned long mBlankCursor = 0;
  unsigned long mDeleteAtom = 0;
  void* mWindowSurface = nullptr; // cairo_surface_t
  ResizeRequestFunc mResizeRequest;
  float mLastX = 0.f;
  float mLastY = 0.f;
  unsigned long mLastClickTime = 0;
  unsigned int mLastClickButton = 0;
  float mLastClickX = -100.f;
  float mLastClickY = -100.f;
  bool mCloseRequested = false;
};

} // namespace igraphics
} // namespace iplug
