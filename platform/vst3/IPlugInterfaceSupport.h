/*
 * One query, taking an interface identifier's bytes and answering with a result code.
 */
#pragma once

#include "FUnknown.h"

namespace Steinberg::Vst
{
class IPlugInterfaceSupport : public FUnknown
{
public:
  virtual tresult isPlugInterfaceSupported(const char* iidBytes) = 0;

  VC_VST3_IID(0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA)
};
} // namespace Steinberg::Vst
