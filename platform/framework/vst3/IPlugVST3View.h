#pragma once

#include "vst3/IPlugFrame.h"
#include "vst3/IPlugView.h"
#include "vst3/IRunLoop.h"

#include <atomic>

namespace iplug
{
class IPlugVST3;

namespace igraphics
{
class EditorController;
class IGraphicsLinux;
} // namespace igraphics

/** The plug-in's editor as a VST3 view on Linux: a child window of the host's X11 window, whose X events and
 *  20 ms idle ticks come from the host's run loop (asked from the frame). Hosts create one per editor window
 *  and release it after removed(); it keeps the plug-in alive meanwhile. Every call is made on the host's UI
 *  thread. */
class IPlugVST3View final : public Steinberg::IPlugView
{
public:
  static constexpr const char* kPlatformType = "X11EmbedWindowID";
  static constexpr Steinberg::Linux::TimerInterval kIdleMs = 20;

  IPlugVST3View(IPlugVST3& plug, igraphics::EditorController& editor);
  IPlugVST3View(const IPlugVST3View&) = delete;
  IPlugVST3View& operator=(const IPlugVST3View&) = delete;

  // FUnknown
  Steinberg::tresult queryInterface(const char* iidBytes, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  // IPlugView
  Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString type) override;
  Steinberg::tresult attached(void* parent, Steinberg::FIDString type) override;
  Steinberg::tresult removed() override;
  Steinberg::tresult onWheel(float distance) override;
  Steinberg::tresult onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                               Steinberg::int16 modifiers) override;
  Steinberg::tresult onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                             Steinberg::int16 modifiers) override;
  Steinberg::tresult getSize(Steinberg::ViewRect* size) override;
  Steinberg::tresult onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult onFocus(Steinberg::TBool state) override;
  Steinberg::tresult setFrame(Steinberg::IPlugFrame* frame) override;
  Steinberg::tresult canResize() override;
  Steinberg::tresult checkSizeConstraint(Steinberg::ViewRect* rect) override;

private:
  /** A part of the view that the run loop calls: answers for one interface and shares the view's count. */
  template <class Interface>
  class Part : public Interface
  {
  public:
    explicit Part(IPlugVST3View& view) noexcept : mView(view) {}
    Steinberg::tresult queryInterface(const char* iidBytes, void** obj) override
    {
      if (!obj || !iidBytes)
        return Steinberg::kInvalidArgument;
      *obj = nullptr;
      if (!(Steinberg::FUnknown::iid == iidBytes) && !(Interface::iid == iidBytes))
        return Steinberg::kNoInterface;
      *obj = static_cast<Interface*>(this);
      addRef();
      return Steinberg::kResultOk;
    }
    Steinberg::uint32 addRef() override { return mView.addRef(); }
    Steinberg::uint32 release() override { return mView.release(); }

  protected:
    IPlugVST3View& mView;
  };
  class EventHandler : public Part<Steinberg::Linux::IEventHandler>
  {
  public:
    using Part::Part;
    void onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
  };
  class TimerHandler : public Part<Steinberg::Linux::ITimerHandler>
  {
  public:
    using Part::Part;
    void onTimer() override;
  };

  ~IPlugVST3View();
  igraphics::IGraphicsLinux* Surface() const noexcept;
  void Detach() noexcept;

  std::atomic<Steinberg::uint32> mRefCount{1};
  IPlugVST3& mPlug;
  igraphics::EditorController& mEditor;
  Steinberg::IPlugFrame* mFrame = nullptr;
  Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
  EventHandler mEventHandler{*this};
  TimerHandler mTimerHandler{*this};
  bool mAttached = false;
};

} // namespace iplug
