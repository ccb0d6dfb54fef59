#pragma once

#include "HostObject.h"
#include "vst3/ComPtr.h"
#include "vst3/IPlugFrame.h"
#include "vst3/IPlugView.h"
#include "vst3/IRunLoop.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace vchost
{
class Vst3Plugin;

/** A plug-in's editor in a window of the host, as a Linux DAW shows it: the host's top-level X11 window is
 * the parent of the view, the host's run loop delivers the view's X events and timers, and the host follows
 * the view's size requests. Input is played with XTest as a user would give it. Needs an X display (DISPLAY);
 *  failures throw std::runtime_error. UI thread only. */
class Vst3Editor final : public HostObject<Steinberg::IPlugFrame, Steinberg::Linux::IRunLoop>
{
public:
  explicit Vst3Editor(Vst3Plugin& plugin);
  ~Vst3Editor();
  Vst3Editor(const Vst3Editor&) = delete;
  Vst3Editor& operator=(const Vst3Editor&) = delete;

  /** Creates the view and attaches it to a new host window of the view's size. */
  void Open();
  /** Removes the view and destroys the host window; nothing when closed. */
  void Close();
  bool IsOpen() const noexcept { return static_cast<bool>(mView); }
  int Width() const noexcept { return mWidth; }
  int Height() const noexcept { return mHeight; }

  /** Runs the host's loop (X events of the view, its timers) for the given time. */
  void Run(int milliseconds);
  /** Runs the loop until done() holds or the time is up; returns done(). */
  bool RunUntil(const std::function<bool()>& done, int timeoutMs);

  // Input at window coordinates of the editor, given through the X server.
  enum EModifier
  {
    kNone = 0,
    kShift = 1,
    kCtrl = 2,
    kAlt = 4
  };
  void Click(int x, int y, int button = 1, int modifiers = kNone);
  void DoubleClick(int x, int y);
  void Drag(int x1, int y1, int x2, int y2, int modifiers = kNone);
  /** Types plain text (letters, digits, . , - / space). */
  void Type(const std::string& text);
  /** Presses a named key ("Return", "Escape", "BackSpace", ...). */
  void Key(const std::string& name);

  /** Writes what the window shows as a PNG file; false when it cannot. */
  bool Screenshot(const std::string& path);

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
  using Clock = std::chrono::steady_clock;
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

  void MoveTo(int x, int y);
  void Modifiers(int modifiers, bool press);
  void PressKeysym(unsigned long keysym, bool shift);

  Vst3Plugin& mPlugin;
  Display* mDisplay = nullptr;
  unsigned long mWindow = 0;
  Steinberg::ComPtr<Steinberg::IPlugView> mView;
  int mWidth = 0;
  int mHeight = 0;
  std::vector<FdHandler> mFdHandlers;
  std::vector<Timer> mTimers;
};
} // namespace vchost
