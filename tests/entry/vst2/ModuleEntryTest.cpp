// The module's entry points and the effect record they hand out, reached as a host reaches them.
#include "RawVst2Host.h"
#include "plugin/VelmoraCoilwave.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>

using namespace vst2test;

// Module::Symbol looks a name up in the loaded library and yields null when it is not exported;
// both entry points must resolve, and the listed C++ symbols and other entry names must not.
TEST(Vst2Entry, ExportsOnlyTheTwoEntryPoints)
{
  Module module;
  EXPECT_NE(module.VSTPluginMain(), nullptr);
  EXPECT_NE(module.Main(), nullptr);
  for (const char* hidden :
       {"DllMain", "_ZN15VelmoraCoilwaveD0Ev", "_ZN5iplug12ModuleHandle3SetEPv", "GetPluginFactory"})
    EXPECT_EQ(module.Symbol(hidden), nullptr) << hidden;
}

// The log is cleared so it holds only these two creations; afterFirst == 1 shows the first
// creation called the host exactly once, for its version.
TEST(Vst2Entry, MainGivesWhatVSTPluginMainGivesAndTheCallbackReachesTheInstance)
{
  Module module;
  HostLog::Get().Clear();
  AEffect* a = module.VSTPluginMain()(&RecordingHost);
  const size_t afterFirst = HostLog::Get().Calls().size();
  AEffect* b = module.Main()(&RecordingHost);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Two independent instances, each with a record of its own.
  EXPECT_NE(a, b);
  EXPECT_NE(a->object, b->object);
  // The record's identity and layout fields come out the same whichever entry point made it.
  const auto fields = [](const AEffect* e)
  {
    return std::vector<long long>{e->magic, e->numPrograms,  e->numParams, e->numInputs, e->numOutputs,
                                  e->flags, e->initialDelay, e->uniqueID,  e->version};
  };
  EXPECT_EQ(fields(a), fields(b));

  // Both entries asked the host for its version before the host had a record, through the very callback.
  const auto versions = HostLog::Get().Of(audioMasterVersion);
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].effect, nullptr);
  EXPECT_EQ(afterFirst, 1u);

  // Once open, each instance calls the host with its own record.
  Dispatch(a, effOpen);
  Dispatch(b, effOpen);
  EXPECT_FALSE(HostLog::Get().Of(audioMasterGetProductString, a).empty());
  EXPECT_FALSE(HostLog::Get().Of(audioMasterGetProductString, b).empty());

  // Setting Time on a leaves b below 1, so parameter state is not shared between instances.
  a->setParameter(a, kTime, 1.f);
  EXPECT_EQ(a->getParameter(a, kTime), 1.f);
  EXPECT_LT(b->getParameter(b, kTime), 1.f);
  Dispatch(a, effClose);
  Dispatch(b, effClose);
}

// Made without an Instance wrapper, so the test closes the record through the dispatcher itself.
TEST(Vst2Entry, TheRecordCarriesTheIdentityLayoutAndFunctions)
{
  Module module;
  AEffect* e = module.VSTPluginMain()(&RecordingHost);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->magic, 0x56737450);
  EXPECT_EQ(std::memcmp(&e->magic, "PtsV", 4), 0); // as it lies in memory
  EXPECT_EQ(e->uniqueID, 0x6F504135);
  EXPECT_EQ(e->version, 10002);
  // Replacing, double replacing, mono-capable, editor; no program chunks.
  EXPECT_EQ(e->flags, 0x1019);
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->numParams, 7);
  EXPECT_EQ(e->numPrograms, 1);
  EXPECT_EQ(e->initialDelay, 0);
  EXPECT_EQ(e->ioRatio, 1.f);
  EXPECT_EQ(e->user, nullptr);
  EXPECT_NE(e->dispatcher, nullptr);
  EXPECT_NE(e->setParameter, nullptr);
  EXPECT_NE(e->getParameter, nullptr);
  EXPECT_NE(e->processReplacing, nullptr);
  EXPECT_NE(e->processDoubleReplacing, nullptr);
  EXPECT_EQ(e->process, nullptr);
  for (char c : e->future)
    EXPECT_EQ(c, 0);
  Dispatch(e, effClose);
}

TEST(Vst2Entry, TheOneProgramIsEmptyAndHoldsTheDefaults)
{
  Module module;
  Instance e(module);
  ASSERT_NE(e.Get(), nullptr);
  EXPECT_EQ(QueryText(e.Get(), effGetProgramName, 0, 24).text, "Empty");
  EXPECT_EQ(Dispatch(e.Get(), effGetProgram), 0);
  // The class is built directly with a default InstanceInfo, so each default is the one it
  // reports; the cast to float matches what getParameter returns.
  const VelmoraCoilwave reference{iplug::InstanceInfo{}};
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(e->getParameter(e.Get(), i), static_cast<float>(reference.GetParam(i)->GetDefault(true))) << i;
  // Choosing the one program again changes nothing.
  e->setParameter(e.Get(), kDecay, 0.25f);
  Dispatch(e.Get(), effSetProgram, 0, 0);
  EXPECT_EQ(e->getParameter(e.Get(), kDecay), 0.25f);
}

// 8 threads each create 4 instances, 32 in all; the spin on go releases them together, and each
// thread writes only its own slots, t * kEach + k.
TEST(Vst2Entry, InstancesAskedForFromManyThreadsAtOnceAreAllWhole)
{
  Module module;
  constexpr int kThreads = 8;
  constexpr int kEach = 4;
  std::vector<AEffect*> made(kThreads * kEach, nullptr);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(
        [&, t]
        {
          while (!go.load())
            std::this_thread::yield();
          for (int k = 0; k < kEach; ++k)
            made[static_cast<size_t>(t * kEach + k)] = module.VSTPluginMain()(&RecordingHost);
        });
  go = true;
  for (auto& t : threads)
    t.join();
  // Any record handed out twice would shrink the set below 32.
  std::set<AEffect*> distinct(made.begin(), made.end());
  EXPECT_EQ(distinct.size(), made.size());
  for (AEffect* e : made)
  {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->magic, 0x56737450);
    EXPECT_EQ(QueryText(e, effGetProgramName, 0, 24).text, "Empty");
    Dispatch(e, effClose);
  }
}

namespace
{
// A host that asks for a second instance from inside the first one's construction, on the same thread.
Module::Entry gEntry = nullptr;
// fetch_add returns the previous depth, so only the first version query creates the inner
// instance; the inner creation's own query sees 1 and does not recurse, and every call still
// reaches RecordingHost.
std::atomic<AEffect*> gInner{nullptr};
std::atomic<int> gDepth{0};

VstIntPtr ReentrantHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                        float opt)
{
  if (opcode == audioMasterVersion && gDepth.fetch_add(1) == 0)
    gInner = gEntry(&ReentrantHost);
  return RecordingHost(effect, opcode, index, value, ptr, opt);
}
} // namespace

// The promise is held in a shared_ptr so a detached, still-running thread can set it after the
// test returns, and the module is deleted only once both instances are closed.
TEST(Vst2Entry, AHostMayAskForAnInstanceFromInsideACreation)
{
  auto* module = new Module; // kept when the creation hangs: its thread may still be inside
  gEntry = module->VSTPluginMain();
  gDepth = 0;
  auto outer = std::make_shared<std::promise<AEffect*>>();
  auto made = outer->get_future();
  std::thread creating([outer] { outer->set_value(gEntry(&ReentrantHost)); });
  // Generous: a creation takes milliseconds. A lock the creating thread cannot take again never returns.
  if (made.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
  {
    creating.detach();
    FAIL() << "VSTPluginMain did not return: the creation lock is not re-entrant";
  }
  creating.join();
  AEffect* a = made.get();
  AEffect* b = gInner.load();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  for (AEffect* e : {a, b})
  {
    EXPECT_EQ(e->magic, 0x56737450);
    EXPECT_EQ(QueryText(e, effGetProgramName, 0, 24).text, "Empty");
    Dispatch(e, effClose);
  }
  delete module;
}

// With a null callback, creation, open, rate, switch-on and a 64-frame block must all run, and the
// last sample must be finite.
TEST(Vst2Entry, AnInstanceWithoutAHostCallbackStillWorks)
{
  Module module;
  AEffect* e = module.VSTPluginMain()(nullptr);
  ASSERT_NE(e, nullptr);
  Dispatch(e, effOpen);
  Dispatch(e, effSetSampleRate, 0, 0, nullptr, 44100.f);
  Dispatch(e, effMainsChanged, 0, 1);
  std::vector<float> l(64, 0.5f), r(64, 0.5f);
  float* io[] = {l.data(), r.data()};
  e->processReplacing(e, io, io, 64);
  EXPECT_TRUE(std::isfinite(l[63]));
  Dispatch(e, effClose);
}

// Inside each round the Instance is destroyed before the Module, in reverse declaration order, so
// the library unloads with no instance left, three times over.
TEST(Vst2Entry, TheModuleCanBeUnloadedAndLoadedAgain)
{
  for (int round = 0; round < 3; ++round)
  {
    SCOPED_TRACE(round);
    Module module;
    ASSERT_NE(module.Library(), nullptr);
    Instance e(module);
    ASSERT_NE(e.Get(), nullptr);
    EXPECT_EQ(QueryText(e.Get(), effGetEffectName, 0, 32).text, "VelmoraCoilwave");
    Dispatch(e.Get(), effMainsChanged, 0, 1);
    std::vector<double> l(128, 0.25), r(128, 0.25);
    double* io[] = {l.data(), r.data()};
    e->processDoubleReplacing(e.Get(), io, io, 128);
    EXPECT_TRUE(std::isfinite(r[127]));
  }
}
