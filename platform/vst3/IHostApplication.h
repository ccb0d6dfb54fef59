#pragma once

#include "FUnknown.h"

namespace Steinberg::Vst
{
/** Offered by the host's initialize context. */
class IHostApplication : public FUnknown
{
public:
  virtual tresult getName(char16* name) = 0;
  virtual tresult createInstance(char* cid, char* iidBytes, void** obj) = 0;

  VC_VST3_IID(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5)
};
} // namespace Steinberg::Vst
