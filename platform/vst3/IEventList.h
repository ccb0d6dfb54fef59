#pragma once

#include "FUnknown.h"

#include <cstddef>

namespace Steinberg::Vst
{
/** An event of an event bus. This effect has none, so the payload stays opaque. */
struct Event
{
  int32 busIndex;
  int32 sampleOffset;
  TQuarterNotes ppqPosition;
  uint16 flags;
  uint16 type;
  alignas(8) uint8 payload[24];
};

class IEventList : public FUnknown
{
public:
  virtual int32 getEventCount() = 0;
  virtual tresult getEvent(int32 index, Event& e) = 0;
  virtual tresult addEvent(Event& e) = 0;

  VC_VST3_IID(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44)
};

static_assert(sizeof(Event) == 48 && offsetof(Event, flags) == 16 && offsetof(Event, payload) == 24);
static_assert(offsetof(Event, sampleOffset) == 4 && offsetof(Event, ppqPosition) == 8 &&
              offsetof(Event, type) == 18);
} // namespace Steinberg::Vst
