/*
 * Shows a VST3 editor view in a host window and acts as the view's frame and its Linux run loop.
 * Open creates the view, checks for X11 embedding, sets this object as its frame and attaches the
 * view to a window of its size. While the view lives, the view registers descriptors and timers,
 * and Serve polls the descriptors and fires due timers. Close detaches the view and drops every
 * registration before the window goes.
 */
#include "Vst3Editor.h"

#include "Vst3Plugin.h"

#include <algorithm>
#include <poll.h>
#include <stdexcept>

using namespace Steinberg;

namespace vchost
{
namespace
{
constexpr const char* kPlatformType = "X11EmbedWindowID";
} // namespace

Vst3Editor::Vst3Editor(Vst3Plugin& plugin) : mPlugin(plugin) {}

Vst3Editor::~Vst3Editor()
{
  Close();
}

void Vst3Editor::Open()
{
  if (mView)
    return;
  IPlugView* view = mPlugin.Controller()->createView(Vst::ViewType::kEditor);
  if (!view)
    throw std::runtime_error("the plug-in has no editor view");
  // adopt takes over the reference that createView returns, without adding another.
  mView = ComPtr<IPlugView>::adopt(view);
  if (mView->isPlatformTypeSupported(kPlatformType) != kResultTrue)
  {
    mView.reset();
    throw std::runtime_error("the editor does not support X11 embedding");
  }
  // The frame is set before getSize and attached, so the view can already reach the frame and the
  // run loop while it attaches.
  mView->setFrame(this);
  ViewRect rect;
  mView->getSize(&rect);
  CreateHostWindow(rect.getWidth(), rect.getHeight());

  // On failure, the steps are undone in reverse: frame cleared, view released, window destroyed.
  if (mView->attached(reinterpret_cast<void*>(mWindow), kPlatformType) != kResultOk)
  {
    mView->setFrame(nullptr);
    mView.reset();
    DestroyHostWindow();
    throw std::runtime_error("the editor could not open in the host window");
  }
  Run(150);
}

void Vst3Editor::Close()
{
  if (!mView)
    return;
  mView->removed();
  mView->setFrame(nullptr);
  mView.reset();
  // Registrations are dropped with the view, so Serve calls no handler of a view that is gone.
  mFdHandlers.clear();
  mTimers.clear();
  DestroyHostWindow();
}

void Vst3Editor::Serve(Clock::time_point until)
{
  Clock::time_point now = Clock::now();
  // The wait runs to the earliest timer or to until, whichever is sooner; duration_cast truncates,
  // and a negative wait becomes 0, so poll returns at once.
  Clock::time_point wake = until;
  for (const Timer& t : mTimers)
    wake = std::min(wake, t.next);
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();

  // The handler list is copied because a callback may unregister handlers while the loop runs.
  std::vector<FdHandler> handlers = mFdHandlers;
  std::vector<pollfd> fds;
  for (const FdHandler& h : handlers)
    fds.push_back({h.fd, POLLIN, 0});
  poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait)));
  for (size_t i = 0; i < fds.size(); ++i)
  {
    // A handler may have gone during an earlier call.
    const bool still = std::any_of(mFdHandlers.begin(), mFdHandlers.end(),
                                   [&](const FdHandler& h) { return h.handler == handlers[i].handler; });
    if (still && (fds[i].revents & POLLIN))
      handlers[i].handler->onFDIsSet(handlers[i].fd);
  }

  now = Clock::now();
  std::vector<Timer> due;
  for (Timer& t : mTimers)
    if (t.next <= now)
    {
      due.push_back(t);
      // A late timer skips ahead rather than catching up: with a 16 ms interval, next at 100 and
      // now at 140, next becomes 140, not 116.
      t.next = std::max(t.next + t.interval, now);
    }
  // Due timers are collected first and fired afterwards, each only if it is still registered,
  // because onTimer may unregister timers.
  for (const Timer& t : due)
  {
    const bool still =
        std::any_of(mTimers.begin(), mTimers.end(), [&](const Timer& x) { return x.handler == t.handler; });
    if (still)
      t.handler->onTimer();
  }
}

tresult Vst3Editor::resizeView(IPlugView* view, ViewRect* newSize)
{
  if (!view || !newSize || view != mView.get())
    return kInvalidArgument;
  ResizeHostWindow(newSize->getWidth(), newSize->getHeight());
  // The host window is resized first, then the view is told, and its answer is returned.
  return view->onSize(newSize);
}

tresult Vst3Editor::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
  if (!handler || fd < 0)
    return kInvalidArgument;
  // No duplicate check is made; unregisterEventHandler removes every entry of that handler.
  mFdHandlers.push_back({handler, fd});
  return kResultOk;
}

tresult Vst3Editor::unregisterEventHandler(Linux::IEventHandler* handler)
{
  const auto n = std::erase_if(mFdHandlers, [&](const FdHandler& h) { return h.handler == handler; });
  return n ? kResultOk : kInvalidArgument;
}

tresult Vst3Editor::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
  if (!handler || milliseconds == 0)
    return kInvalidArgument;
  const std::chrono::milliseconds interval(milliseconds);
  // The first call comes one interval after registration; an interval of 0 is refused above.
  mTimers.push_back({handler, interval, Clock::now() + interval});
  return kResultOk;
}

tresult Vst3Editor::unregisterTimer(Linux::ITimerHandler* handler)
{
  const auto n = std::erase_if(mTimers, [&](const Timer& t) { return t.handler == handler; });
  return n ? kResultOk : kInvalidArgument;
}

} // namespace vchost
