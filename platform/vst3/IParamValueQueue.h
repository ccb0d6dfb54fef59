#pragma once

#include "FUnknown.h"

namespace Steinberg::Vst
{
/** One parameter's automation points within a block: (sample offset, normalised value). */
class IParamValueQueue : public FUnknown
{
public:
  virtual ParamID getParameterId() = 0;
  virtual int32 getPointCount() = 0;
  virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

  VC_VST3_IID(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA)
};
} // namespace Steinberg::Vst
