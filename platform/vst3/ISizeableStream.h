/*
 * Reads and sets a stream's size as a 64-bit count, each call answered with a result code.
 */
#pragma once

#include "FUnknown.h"

namespace Steinberg
{
class ISizeableStream : public FUnknown
{
public:
  virtual tresult getStreamSize(int64& size) = 0;
  virtual tresult setStreamSize(int64 size) = 0;

  VC_VST3_IID(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F)
};
} // namespace Steinberg
