#pragma once

#include "IPluginFactory2.h"

#include <cstddef>

namespace Steinberg
{
/** Class information with UTF-16 name, vendor and versions; category and sub-categories stay 8-bit. */
struct PClassInfoW
{
  char cid[16];
  int32 cardinality;
  char8 category[32];
  char16 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};

class IPluginFactory3 : public IPluginFactory2
{
public:
  virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  /** On Linux the context answers queries for the host's run loop. */
  virtual tresult setHostContext(FUnknown* context) = 0;

  VC_VST3_IID(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931)
};

static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4);
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312);
static_assert(offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);
} // namespace Steinberg
