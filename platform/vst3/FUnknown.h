#pragma once

#include "FUID.h"

namespace Steinberg
{
/** Root of every interface: reference counting and interface queries. No virtual destructor (it would
 *  shift the slots); objects destroy themselves in release. */
class FUnknown
{
public:
  virtual tresult queryInterface(const char* iidBytes, void** obj) = 0;
  virtual uint32 addRef() = 0;
  virtual uint32 release() = 0;

  VC_VST3_IID(0x00000000, 0x00000000, 0xC0000000, 0x00000046)
};
} // namespace Steinberg
