#pragma once

#include "HostObject.h"
#include "vst3/IHostApplication.h"
#include "vst3/IPlugInterfaceSupport.h"
#include "vst3/IRunLoop.h"

namespace vchost
{
/** What the host hands to initialize and setHostContext: its name, the interfaces it supports, and a run
 *  loop (no editor yet, so it takes no handlers). UI thread. */
class HostContext final : public HostObject<Steinberg::Vst::IHostApplication,
                                            Steinberg::Vst::IPlugInterfaceSupport, Steinberg::Linux::IRunLoop>
{
public:
  Steinberg::tresult getName(Steinberg::char16* name) override;
  Steinberg::tresult createInstance(char*, char*, void** obj) override
  {
    if (obj)
      *obj = nullptr;
    return Steinberg::kNotImplemented;
  }
  Steinberg::tresult isPlugInterfaceSupported(const char* iidBytes) override;

  Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler*,
                                          Steinberg::Linux::FileDescriptor) override
  {
    return Steinberg::kNotImplemented;
  }
  Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler*) override
  {
    return Steinberg::kNotImplemented;
  }
  Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval) override
  {
    return Steinberg::kNotImplemented;
  }
  Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler*) override
  {
    return Steinberg::kNotImplemented;
  }
};
} // namespace vchost
