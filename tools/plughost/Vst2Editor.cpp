/*
 * Shows a VST2 editor in a host window. Open checks the editor flag and the size, creates the
 * window and installs a size-window callback on the plug-in before it sends effEditOpen, and it
 * undoes both if the open fails. Serve sends effEditIdle at most once every kIdleMs while the
 * editor is open. Close tears down in the reverse order.
 */
#include "Vst2Editor.h"

#include "Vst2Plugin.h"
#include "vst2/AEffectOpcodes.h"
#include "vst2/ERect.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace vchost
{
Vst2Editor::Vst2Editor(Vst2Plugin& plugin) : mPlugin(plugin) {}

Vst2Editor::~Vst2Editor()
{
  Close();
}

bool Vst2Editor::EditorSize(int& width, int& height) const
{
  ERect* rect = nullptr;
  // The plug-in hands back a pointer to its own rect; a zero answer or a null pointer means it
  // gives no size, and a rect with left 0 and right 640 gives a width of 640.
  if (mPlugin.Dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect)
    return false;
  width = rect->right - rect->left;
  height = rect->bottom - rect->top;
  return width > 0 && height > 0;
}

void Vst2Editor::Open()
{
  if (mOpen)
    return;
  if (!(mPlugin.Effect().flags & effFlagsHasEditor))
    throw std::runtime_error("the plug-in has no editor");
  int width = 0, height = 0;
  if (!EditorSize(width, height))
    throw std::runtime_error("the plug-in gives no editor size");
  CreateHostWindow(width, height);
  // This is installed before effEditOpen so that size requests made while the editor opens already
  // resize the window.
  mPlugin.SetSizeWindowFunc(
      [this](int w, int h)
      {
        ResizeHostWindow(w, h);
        return true;
      });
  if (mPlugin.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(mWindow)) != 1)
  {
    mPlugin.SetSizeWindowFunc(nullptr);
    DestroyHostWindow();
    throw std::runtime_error("the editor could not open in the host window");
  }
  mOpen = true;
  // Some editors know their size only once open.
  if (EditorSize(width, height) && (width != mWidth || height != mHeight))
    ResizeHostWindow(width, height);
  mNextIdle = Clock::now();
  Run(150);
}

void Vst2Editor::Close()
{
  if (!mOpen)
    return;
  // effEditClose goes first, so the plug-in detaches while the window and the size callback still
  // exist.
  mPlugin.Dispatch(effEditClose);
  mPlugin.SetSizeWindowFunc(nullptr);
  mOpen = false;
  DestroyHostWindow();
}

void Vst2Editor::Serve(Clock::time_point until)
{
  if (mOpen && Clock::now() >= mNextIdle)
  {
    mPlugin.Dispatch(effEditIdle);
    mNextIdle = Clock::now() + std::chrono::milliseconds(kIdleMs);
  }
  // Sleeping until the earlier of the two keeps the idle call on time; when the editor is closed,
  // it sleeps straight to the end.
  std::this_thread::sleep_until(mOpen ? std::min(until, mNextIdle) : until);
}
} // namespace vchost
