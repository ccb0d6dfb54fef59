/*
 * Lets the plug-in report which parts of the process context it needs, as a bit mask of Flags
 * values.
 */
#pragma once

#include "FUnknown.h"

namespace Steinberg::Vst
{
class IProcessContextRequirements : public FUnknown
{
public:
  enum Flags : uint32
  {
    kNeedSystemTime = 0x1,
    kNeedContinousTimeSamples = 0x2,
    kNeedProjectTimeMusic = 0x4,
    kNeedBarPositionMusic = 0x8,
    kNeedCycleMusic = 0x10,
    kNeedSamplesToNextClock = 0x20,
    kNeedTempo = 0x40,
    kNeedTimeSignature = 0x80,
    kNeedChord = 0x100,
    kNeedFrameRate = 0x200,
    kNeedTransportState = 0x400
  };

  // Returns Flags values ORed together; each flag is a distinct bit, so zero asks for nothing.
  virtual uint32 getProcessContextRequirements() = 0;

  VC_VST3_IID(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0)
};
} // namespace Steinberg::Vst
