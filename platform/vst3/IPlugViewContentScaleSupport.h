/*
 * One call that passes a view its content scale factor as a float and gets a result code back.
 */
#pragma once

#include "FUnknown.h"

namespace Steinberg
{
class IPlugViewContentScaleSupport : public FUnknown
{
public:
  virtual tresult setContentScaleFactor(float factor) = 0;

  VC_VST3_IID(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F)
};
} // namespace Steinberg
