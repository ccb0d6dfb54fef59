#pragma once

#include "FUnknown.h"
#include "ViewRect.h"

namespace Steinberg
{
class IPlugView;

/** The host's frame around a view; on Linux it also answers queries for the run loop. */
class IPlugFrame : public FUnknown
{
public:
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

  VC_VST3_IID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3)
};
} // namespace Steinberg
