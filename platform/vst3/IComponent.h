/*
 * Declares VST 3's processing-component interface with its bus and routing records. Its methods
 * follow IPluginBase's in declaration order, so moving one changes the vtable slot hosts call.
 * setState and getState exchange the processor's state through an IBStream.
 */
#pragma once

#include "IBStream.h"
#include "IPluginBase.h"

#include <cstddef>

namespace Steinberg::Vst
{
struct BusInfo
{
  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  // String128 takes 256 bytes here, from offset 12 to 268, where busType begins.
  String128 name;
  BusType busType;
  // The record ends at 276 with 4-byte alignment, so arrays of BusInfo carry no trailing padding.
  uint32 flags;
};

struct RoutingInfo
{
  // Three 4-byte fields make RoutingInfo 12 bytes.
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};

/** The processing component: buses, activation and the processor's state. */
class IComponent : public IPluginBase
{
public:
  virtual tresult getControllerClassId(char* classId) = 0;
  virtual tresult setIoMode(IoMode mode) = 0;
  virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;

  VC_VST3_IID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802)
};

static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, channelCount) == 8 && offsetof(BusInfo, name) == 12);
static_assert(offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12);
static_assert(offsetof(RoutingInfo, busIndex) == 4 && offsetof(RoutingInfo, channel) == 8);
static_assert(offsetof(BusInfo, direction) == 4);
} // namespace Steinberg::Vst
