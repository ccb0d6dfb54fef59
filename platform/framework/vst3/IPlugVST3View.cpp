/*
 * Implements the VST3 editor view. Attaching opens the shared editor controller inside the host's
 * X11 parent and, when the frame offers a run loop, registers a handler for the X connection's
 * descriptor and a 20 ms timer. The timer drives event processing and the editor's idle tick. Both
 * handlers share the view's reference count, so a registration keeps the view alive. Detach,
 * reached from removed() and from the destructor, unregisters both before closing the editor.
 */
#include "IPlugVST3View.h"

#include "EditorController.h"
#include "IGraphicsLinux.h"
#include "IPlugVST3.h"

#include <cstring>

using namespace Steinberg;

namespace iplug
{

IPlugVST3View::IPlugVST3View(IPlugVST3& plug, igraphics::EditorController& editor)
    : mPlug(plug), mEditor(editor)
{
  // The reference keeps the plug-in, and with it the editor controller this view refers to, alive
  // until the destructor.
  mPlug.addRef();
}

IPlugVST3View::~IPlugVST3View()
{
  // Detach comes before the plug-in reference is released, so the run loop never calls into an
  // editor that is gone.
  Detach();
  mPlug.release();
}

tresult IPlugVST3View::queryInterface(const char* iidBytes, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (!iidBytes)
    return kInvalidArgument;
  if (FUnknown::iid == iidBytes || IPlugView::iid == iidBytes)
  {
    *obj = static_cast<IPlugView*>(this);
    addRef();
    return kResultOk;
  }
  return kNoInterface;
}

uint32 IPlugVST3View::addRef()
{
  return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 IPlugVST3View::release()
{
  const uint32 left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0)
    delete this;
  return left;
}

// Does nothing while detached, because Surface then returns null.
void IPlugVST3View::EventHandler::onFDIsSet(Linux::FileDescriptor)
{
  if (auto* surface = mView.Surface())
    surface->ProcessEvents();
}

void IPlugVST3View::TimerHandler::onTimer()
{
  // Events first, in case the host's loop watches the descriptor late; then the idle tick and redraw.
  if (auto* surface = mView.Surface())
    surface->ProcessEvents();
  mView.mEditor.OnTimer();
}

igraphics::IGraphicsLinux* IPlugVST3View::Surface() const noexcept
{
  // Null when detached, or when the opened UI is not the Linux one.
  return mAttached ? dynamic_cast<igraphics::IGraphicsLinux*>(mEditor.GetUI()) : nullptr;
}

tresult IPlugVST3View::isPlatformTypeSupported(FIDString type)
{
  return type && std::strcmp(type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

tresult IPlugVST3View::attached(void* parent, FIDString type)
{
  // A second attach without removed() in between is refused.
  if (mAttached || isPlatformTypeSupported(type) != kResultTrue)
    return kResultFalse;
  igraphics::IGraphics* ui = mEditor.Open(parent);
  auto* surface = dynamic_cast<igraphics::IGraphicsLinux*>(ui);
  if (!surface)
  {
    // An editor opened without a Linux surface cannot be driven here, so it is closed again.
    mEditor.Close();
    return kResultFalse;
  }
  mAttached = true;

  // The corner handle changes the draw scale: the window asks the host for its new size.
  surface->SetResizeRequestFunc(
      [this](int width, int height)
      {
        // Without a frame, resize requests are dropped.
        if (!mFrame)
          return;
        ViewRect rect{0, 0, width, height};
        mFrame->resizeView(this, &rect);
      });

  if (mFrame)
  {
    void* loop = nullptr;
    // A successful queryInterface adds a reference to the run loop, and Detach releases it.
    if (mFrame->queryInterface(Linux::IRunLoop::iid.data(), &loop) == kResultOk && loop)
    {
      mRunLoop = static_cast<Linux::IRunLoop*>(loop);
      // The descriptor handler is registered only for a valid descriptor, but the timer is always
      // registered, and its ticks also process events.
      if (surface->ConnectionFD() >= 0)
        mRunLoop->registerEventHandler(&mEventHandler, surface->ConnectionFD());
      mRunLoop->registerTimer(&mTimerHandler, kIdleMs);
    }
  }
  return kResultOk;
}

void IPlugVST3View::Detach() noexcept
{
  // Unregistering comes before the release, so the loop holds no handler pointers into this view.
  if (mRunLoop)
  {
    mRunLoop->unregisterTimer(&mTimerHandler);
    mRunLoop->unregisterEventHandler(&mEventHandler);
    mRunLoop->release();
    mRunLoop = nullptr;
  }
  if (mAttached)
  {
    // The resize callback captures this view, so it is cleared before the editor closes.
    if (auto* surface = Surface())
      surface->SetResizeRequestFunc(nullptr);
    mAttached = false;
    mEditor.Close();
  }
}

tresult IPlugVST3View::removed()
{
  if (!mAttached)
    return kResultFalse;
  Detach();
  return kResultOk;
}

tresult IPlugVST3View::onWheel(float)
{
  return kResultFalse;
}

tresult IPlugVST3View::onKeyDown(char16, int16, int16)
{
  return kResultFalse;
}

tresult IPlugVST3View::onKeyUp(char16, int16, int16)
{
  return kResultFalse;
}

tresult IPlugVST3View::getSize(ViewRect* size)
{
  if (!size)
    return kInvalidArgument;
  // Before opening: the size the next opening restores.
  const auto [width, height] = mEditor.WindowSize(mPlug.GetConfig().plugWidth, mPlug.GetConfig().plugHeight);
  *size = ViewRect{0, 0, width, height};
  return kResultOk;
}

tresult IPlugVST3View::onSize(ViewRect* newSize)
{
  // The window follows the draw scale by itself; the host's rectangle is only acknowledged.
  return newSize ? kResultOk : kInvalidArgument;
}

tresult IPlugVST3View::onFocus(TBool)
{
  return kResultOk;
}

tresult IPlugVST3View::setFrame(IPlugFrame* frame)
{
  mFrame = frame;
  return kResultOk;
}

tresult IPlugVST3View::canResize()
{
  // Only the editor's corner handle resizes it.
  return kResultFalse;
}

tresult IPlugVST3View::checkSizeConstraint(ViewRect* rect)
{
  if (!rect)
    return kInvalidArgument;
  ViewRect current;
  getSize(&current);
  *rect = ViewRect{rect->left, rect->top, rect->left + current.getWidth(), rect->top + current.getHeight()};
  return kResultOk;
}

} // namespace iplug
