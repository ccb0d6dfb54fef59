#pragma once

#include "IEventHandler.h"
#include "ITimerHandler.h"

namespace Steinberg::Linux
{
/** The host's event loop on Linux, handed out by the plug-in frame or the factory's host context. */
class IRunLoop : public FUnknown
{
public:
  virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;

  VC_VST3_IID(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389)
};
} // namespace Steinberg::Linux
