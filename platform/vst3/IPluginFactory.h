/*
 * Declares the factory interface through which a module's vendor information is read, its classes
 * are counted and listed by index, and instances are created by class and interface identifier.
 * The two structs are fixed binary layouts checked by the static asserts at the end.
 */
#pragma once

#include "FUnknown.h"

#include <cstddef>

namespace Steinberg
{
struct PFactoryInfo
{
  // Single-bit values that are combined with bitwise OR into the flags field.
  enum FactoryFlags : int32
  {
    kNoFlags = 0,
    kClassesDiscardable = 1,
    kLicenseCheck = 2,
    kComponentNonDiscardable = 8,
    kUnicode = 16
  };

  char8 vendor[64];
  char8 url[256];
  char8 email[128];
  int32 flags;
};

struct PClassInfo
{
  // The largest int32, used as a cardinality value.
  static constexpr int32 kManyInstances = 0x7FFFFFFF;

  char cid[16];
  int32 cardinality;
  char8 category[32];
  char8 name[64];
};

class IPluginFactory : public FUnknown
{
public:
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 countClasses() = 0;
  virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
  virtual tresult createInstance(const char* cid, const char* iidBytes, void** obj) = 0;

  VC_VST3_IID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F)
};

// Vendor, url and email take 64+256+128 = 448 bytes, so flags sits at 448 and the size is 452 with
// no padding. PClassInfo works the same way: 16+4+32+64 = 116.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320);
static_assert(offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4);
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20);
static_assert(offsetof(PClassInfo, name) == 52);
} // namespace Steinberg
