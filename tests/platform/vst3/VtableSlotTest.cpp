// Hosts call through raw vtable slots, so the declaration order is the interface. These tests call slots
// by number, as a host built elsewhere would, and check which method answers.
#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/IEditController.h"
#include "vst3/PluginFactory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
template <class Fn>
Fn Slot(void* object, int index)
{
  // In the usual C++ ABI, the object's first pointer-sized word points to its vtable. index picks
  // a slot from that table, and the caller casts it to a free function that takes the object as
  // its first argument.
  void** vtable = *static_cast<void***>(object);
  return reinterpret_cast<Fn>(vtable[index]);
}

// Each method answers with its own slot number.
class Probe final : public IComponent, public IAudioProcessor, public IEditController
{
public:
  // Slots 0 to 2 are the FUnknown methods and IComponent continues from 3. Reached through
  // IComponent, each of these methods returns the slot it sits in.
  tresult queryInterface(const char*, void**) override { return 0; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 2; }
  tresult initialize(FUnknown*) override { return 3; }
  tresult terminate() override { return 4; }
  tresult getControllerClassId(char*) override { return 5; }
  tresult setIoMode(IoMode) override { return 6; }
  int32 getBusCount(MediaType, BusDirection) override { return 7; }
  tresult getBusInfo(MediaType, BusDirection, int32, BusInfo&) override { return 8; }
  tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return 9; }
  tresult activateBus(MediaType, BusDirection, int32, TBool) override { return 10; }
  tresult setActive(TBool) override { return 11; }
  tresult setState(IBStream*) override { return 12; }
  tresult getState(IBStream*) override { return 13; }
  // Processor methods return 100 plus their slot. Its own methods start at slot 3 after FUnknown,
  // so setBusArrangements at 103 is slot 3 of IAudioProcessor.
  tresult setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32) override { return 103; }
  tresult getBusArrangement(BusDirection, int32, SpeakerArrangement&) override { return 104; }
  tresult canProcessSampleSize(int32) override { return 105; }
  uint32 getLatencySamples() override { return 106; }
  tresult setupProcessing(ProcessSetup&) override { return 107; }
  tresult setProcessing(TBool) override { return 108; }
  tresult process(ProcessData&) override { return 109; }
  uint32 getTailSamples() override { return 110; }
  // Controller methods return 200 plus their slot. initialize and terminate fill slots 3 and 4
  // here too, overridden once for all three bases, so setComponentState is slot 5.
  tresult setComponentState(IBStream*) override { return 205; }
  tresult setControllerState(IBStream*) override { return 206; }
  tresult getControllerState(IBStream*) override { return 207; }
  int32 getParameterCount() override { return 208; }
  tresult getParameterInfo(int32, ParameterInfo&) override { return 209; }
  tresult getParamStringByValue(ParamID, ParamValue, char16*) override { return 210; }
  tresult getParamValueByString(ParamID, char16*, ParamValue&) override { return 211; }
  ParamValue normalizedParamToPlain(ParamID, ParamValue) override { return 212; }
  ParamValue plainParamToNormalized(ParamID, ParamValue) override { return 213; }
  ParamValue getParamNormalized(ParamID) override { return 214; }
  tresult setParamNormalized(ParamID, ParamValue) override { return 215; }
  tresult setComponentHandler(IComponentHandler*) override { return 216; }
  IPlugView* createView(FIDString) override { return reinterpret_cast<IPlugView*>(217); }
};
} // namespace

TEST(VtableSlots, ComponentSlotsFollowTheDeclarationOrder)
{
  Probe p;
  IComponent* c = &p;
  using Stream = tresult (*)(void*, IBStream*);
  // The cast signature must match the method's real parameters, with the object passed where the
  // hidden this pointer goes.
  EXPECT_EQ(Slot<tresult (*)(void*, FUnknown*)>(c, 3)(c, nullptr), 3);
  EXPECT_EQ(Slot<tresult (*)(void*, TBool)>(c, 11)(c, 1), 11);
  EXPECT_EQ(Slot<Stream>(c, 12)(c, nullptr), 12);
  EXPECT_EQ(Slot<Stream>(c, 13)(c, nullptr), 13);
}

TEST(VtableSlots, ProcessorAndControllerSlotsFollowTheDeclarationOrder)
{
  Probe p;
  IAudioProcessor* a = &p;
  // Through the IAudioProcessor base the slots restart at zero: slot 9 is process and slot 10 is
  // getTailSamples.
  EXPECT_EQ(Slot<tresult (*)(void*, ProcessData*)>(a, 9)(a, nullptr), 109);
  EXPECT_EQ(Slot<uint32 (*)(void*)>(a, 10)(a), 110u);

  IEditController* e = &p;
  using Stream = tresult (*)(void*, IBStream*);
  // The controller's own state slots stay apart from the component's.
  EXPECT_EQ(Slot<Stream>(e, 5)(e, nullptr), 205);
  EXPECT_EQ(Slot<Stream>(e, 6)(e, nullptr), 206);
  EXPECT_EQ(Slot<Stream>(e, 7)(e, nullptr), 207);
  // getParamNormalized returns a double, so the slot is cast to a function returning ParamValue to
  // read 214.0.
  EXPECT_EQ(Slot<ParamValue (*)(void*, ParamID)>(e, 14)(e, 0), 214.0);
  // The FIDString argument is passed as const char*, and the returned view pointer is compared
  // against the 217 the probe made up.
  EXPECT_EQ(Slot<void* (*)(void*, const char*)>(e, 17)(e, "editor"), reinterpret_cast<void*>(217));
}

TEST(VtableSlots, FactorySlotsFollowTheDeclarationOrder)
{
  PFactoryInfo fi{};
  std::strcpy(fi.vendor, "Slots");
  // No destroy callback is given, and the factory is freed by the release through slot 2 at the
  // end.
  auto* f = new PluginFactory(fi);
  PClassInfo2 c{};
  std::strcpy(c.name, "Probe");
  std::strcpy(c.version, "9.9");
  // The creator always returns nullptr, since only the class info matters here.
  f->registerClass(
      c, [](void*) -> FUnknown* { return nullptr; }, nullptr);
  IPluginFactory* base = f;
  PFactoryInfo got{};
  EXPECT_EQ(Slot<tresult (*)(void*, PFactoryInfo*)>(base, 3)(base, &got), kResultOk);
  EXPECT_STREQ(got.vendor, "Slots");
  // Slot 4 counts the classes, and one is registered.
  EXPECT_EQ(Slot<int32 (*)(void*)>(base, 4)(base), 1);
  PClassInfo2 c2{};
  // Slot 7 fills the extended class info for index 0.
  EXPECT_EQ(Slot<tresult (*)(void*, int32, PClassInfo2*)>(base, 7)(base, 0, &c2), kResultOk);
  EXPECT_STREQ(c2.version, "9.9");
  PClassInfoW cw{};
  // Slot 8 returns the same class with UTF-16 strings, converted back to UTF-8 here for
  // comparison.
  EXPECT_EQ(Slot<tresult (*)(void*, int32, PClassInfoW*)>(base, 8)(base, 0, &cw), kResultOk);
  EXPECT_EQ(Utf16::ToUtf8(cw.name, 64), "Probe");
  EXPECT_EQ(Slot<uint32 (*)(void*)>(base, 2)(base), 0u); // release: the last reference
}
