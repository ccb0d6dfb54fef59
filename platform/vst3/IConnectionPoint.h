#pragma once

#include "FUnknown.h"

namespace Steinberg::Vst
{
class IMessage;

/** Only used between a separate processor and controller; a single component answers no to it. */
class IConnectionPoint : public FUnknown
{
public:
  virtual tresult connect(IConnectionPoint* other) = 0;
  virtual tresult disconnect(IConnectionPoint* other) = 0;
  virtual tresult notify(IMessage* message) = 0;

  VC_VST3_IID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1)
};
} // namespace Steinberg::Vst
