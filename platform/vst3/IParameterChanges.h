#pragma once

#include "IParamValueQueue.h"

namespace Steinberg::Vst
{
/** The parameters that changed in a block, one queue each. */
class IParameterChanges : public FUnknown
{
public:
  virtual int32 getParameterCount() = 0;
  virtual IParamValueQueue* getParameterData(int32 index) = 0;
  virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;

  VC_VST3_IID(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D)
};
} // namespace Steinberg::Vst
