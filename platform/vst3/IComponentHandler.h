#pragma once

#include "FUnknown.h"

namespace Steinberg::Vst
{
/** The host's side of parameter edits. Every call is made on the UI thread. */
class IComponentHandler : public FUnknown
{
public:
  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32 flags) = 0;

  VC_VST3_IID(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6)
};
} // namespace Steinberg::Vst
