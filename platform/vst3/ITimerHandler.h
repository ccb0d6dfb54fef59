#pragma once

#include "FUnknown.h"

namespace Steinberg::Linux
{
using TimerInterval = uint64;

/** Called by the host's run loop at each tick of a registered timer. UI thread. */
class ITimerHandler : public FUnknown
{
public:
  virtual void onTimer() = 0;

  VC_VST3_IID(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9)
};
} // namespace Steinberg::Linux
