/*
 * Extends the factory with a fuller class record, read by index through getClassInfo2, which adds
 * class flags, sub-categories, vendor and version strings.
 */
#pragma once

#include "IPluginFactory.h"

#include <cstddef>

namespace Steinberg
{
struct PClassInfo2
{
  enum ComponentFlags : uint32
  {
    kDistributable = 1,
    kSimpleModeSupported = 2
  };

  char cid[16];
  int32 cardinality;
  char8 category[32];
  char8 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char8 vendor[64];
  char8 version[64];
  char8 sdkVersion[64];
};

class IPluginFactory2 : public IPluginFactory
{
public:
  virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

  VC_VST3_IID(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB)
};

// The first 116 bytes repeat PClassInfo's layout, so classFlags is at 116. Then 4+128+64+64+64
// more bytes give 120, 248, 312, 376 and a total of 440.
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, subCategories) == 120);
static_assert(offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312);
static_assert(offsetof(PClassInfo2, sdkVersion) == 376);
} // namespace Steinberg
