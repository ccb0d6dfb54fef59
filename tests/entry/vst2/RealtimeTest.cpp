// Replaces the global allocation functions, so it lives in its own test program. The module's own calls to
// them land here too, since the program's definitions come first for every loaded library.
#include "RawVst2Host.h"
#include "plugin/VelmoraCoilwaveIds.h"
#include "vst2/VstSpeakerArrangement.h"

#include "../../support/AllocationCounter.h"

#include <vector>

using namespace vst2test;

namespace
{
/** Marks the calling thread as the audio thread while it lives. */
using AudioThread = vctest::CountingScope;

template <class T>
void Blocks(AEffect* e, int maxBlock)
{
  std::vector<T> l(static_cast<size_t>(maxBlock) * 3, T(0.1));
  std::vector<T> r(l.size(), T(-0.1));
  std::vector<T> ol(l.size());
  std::vector<T> orr(l.size());
  T* in[] = {l.data(), r.data()};
  T* out[] = {ol.data(), orr.data()};
  T* none[] = {nullptr, nullptr};
  AudioThread audio;
  int step = 0;
  for (int frames : {maxBlock, 1, 0, maxBlock / 3, maxBlock * 3, 17, maxBlock})
  {
    // Hosts may automate on the audio thread between blocks.
    for (int p = 0; p < kNumParams; ++p)
      e->setParameter(e, p, static_cast<float>(step % 5) / 4.f);
    ++step;
    if constexpr (sizeof(T) == sizeof(double))
    {
      e->processDoubleReplacing(e, in, out, frames);
      e->processDoubleReplacing(e, none, out, frames);
    }
    else
    {
      e->processReplacing(e, in, out, frames);
      e->processReplacing(e, in, in, frames);
    }
  }
}
} // namespace

TEST(Vst2Realtime, TheAudioThreadNeverAllocates)
{
  Module module;
  for (int channels : {1, 2})
    for (bool dbl : {false, true})
    {
      SCOPED_TRACE(std::to_string(channels) + (dbl ? " channels, 64-bit" : " channels, 32-bit"));
      Instance e(module);
      ASSERT_NE(e.Get(), nullptr);
      VstSpeakerArrangement a{};
      a.type = channels == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
      a.numChannels = channels;
      ASSERT_EQ(Dispatch(e.Get(), effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&a), &a), 1);
      Dispatch(e.Get(), effSetBlockSize, 0, 256);
      Dispatch(e.Get(), effMainsChanged, 0, 1);
      vctest::gCounted = 0;
      if (dbl)
        Blocks<double>(e.Get(), 256);
      else
        Blocks<float>(e.Get(), 256);
      EXPECT_EQ(vctest::gCounted.load(), 0);
    }
}

TEST(Vst2Realtime, TheCounterSeesTheModulesAllocations)
{
  Module module;
  vctest::gCounted = 0;
  AEffect* e = nullptr;
  {
    AudioThread audio; // creating an instance allocates inside the module
    e = module.VSTPluginMain()(&RecordingHost);
  }
  ASSERT_NE(e, nullptr);
  EXPECT_GE(vctest::gCounted.load(), 1);
  Dispatch(e, effClose);
}

TEST(Vst2Realtime, AFailedConstructionGivesNoInstanceAndTheNextOneSucceeds)
{
  Module module;
  // The first throwing allocation of the entry is the plug-in object itself.
  vctest::tFailNextNew = true;
  AEffect* failed = module.VSTPluginMain()(&RecordingHost);
  vctest::tFailNextNew = false;
  EXPECT_EQ(failed, nullptr);
  AEffect* e = module.VSTPluginMain()(&RecordingHost);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->magic, 0x56737450);
  Dispatch(e, effClose);
}

namespace
{
/** A host that answers without allocating, so that every counted allocation is the entry's own. */
VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
  return opcode == audioMasterVersion ? kVstVersion : 0;
}
} // namespace

TEST(Vst2Realtime, OutOfMemoryAnywhereInCreationGivesNoInstance)
{
  Module module;
  // Each of the entry's allocations fails in turn, until a call no longer reaches the failing one. The
  // preset slot's state is written among them: its failure, like any other, makes no instance.
  int allocations = 0;
  for (int before = 0;; ++before)
  {
    vctest::tNewsBeforeFailure = before;
    AEffect* e = module.VSTPluginMain()(&QuietHost);
    const bool injected = vctest::tNewsBeforeFailure == -1;
    vctest::tNewsBeforeFailure = -1;
    if (!injected)
    {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(QueryText(e, effGetProgramName, 0, 24).text, "Empty");
      Dispatch(e, effClose);
      allocations = before;
      break;
    }
    EXPECT_EQ(e, nullptr) << "allocation " << before << " failed";
    if (e)
      Dispatch(e, effClose);
  }
  EXPECT_GT(allocations, 1);
}
