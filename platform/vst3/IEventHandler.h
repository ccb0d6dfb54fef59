#pragma once

#include "FUnknown.h"

namespace Steinberg::Linux
{
using FileDescriptor = int;

/** Called by the host's run loop when a watched descriptor is readable. UI thread. */
class IEventHandler : public FUnknown
{
public:
  virtual void onFDIsSet(FileDescriptor fd) = 0;

  VC_VST3_IID(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983)
};
} // namespace Steinberg::Linux
