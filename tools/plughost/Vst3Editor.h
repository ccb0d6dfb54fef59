#pragma once

#include "HostObject.h"
#include "HostedEditor.h"
#include "vst3/ComPtr.h"
#include "vst3/IPlugFrame.h"
#include "vst3/IPlugView.h"
#include "vst3/IRunLoop.h"

#include <vector>

namespace vchost
{
class Vst3Plugin;

/** A VST3 plug-in's editor view in a window of the host: the host's run loop (offered through the frame)
 *  delivers the view's X events and timers, and the host follows the view's size requests. UI thread only. */
class Vst3Editor final : public HostedEditor,
                         public HostObject<Steinberg::IPlugFrame, Steinberg::Linux::IRunLoop>
{
public:
  explicit Vst3Editor(Vst3Plugin& plugin);
  ~Vst3Editor() override;

  /** Creates the view and attaches it to a new host window of the view's size. */
  void Open() override;
  /** Removes the view and destroys the host window; nothing when closed. */
  void Close() override;
  bool IsOpen() const noexcept override { return static_cast<bool>(mView); }

  // IPlugFrame
  Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
  // IRunLoop
  Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                          Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                   Steinberg::Linux::TimerInterval milliseconds) override;
  Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

private:
  struct FdHandler
  {
    Steinberg::Linux::IEventHandler* handler;
    int fd;
  };
  struct Timer
  {
    Steinberg::Linux::ITimerHandler* handler;
    std::chrono::milliseconds interval;
    Clock::time_point next;
  };

  /** The run loop: the view's descriptors and timers. */
  void Serve(Clock::time_point until) override;

  Vst3Plugin& mPlugin;
  Steinberg::ComPtr<Steinberg::IPlugView> mView;
  std::vector<FdHandler> mFdHandlers;
  std::vector<Timer> mTimers;
};
} // namespace vchost
