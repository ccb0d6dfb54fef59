// Replaces the global allocation functions, so it lives in its own test program. The module's own calls to
// them land here too, since the program's definitions come first for every loaded library. The instance
// factory is also linked in directly, to stop a construction halfway.
#include "AaxModule.h"
#include "AaxPlugin.h"
#include "VelmoraCoilwaveAAX.h"
#include "plugin/VelmoraCoilwave.h"

#include <gtest/gtest.h>

#include "../../support/AllocationCounter.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using vchost::AaxModule;
using vchost::AaxPlugin;

namespace
{
/** Counts the calling thread's allocations while it lives. */
struct Counting
{
  Counting() { vctest::tCounting = true; }
  ~Counting() { vctest::tCounting = false; }
};

// 1 once a construction is stopped at its first allocation, 2 to let it go on.
std::atomic<int> gConstruction{0};

void StopTheConstruction() noexcept
{
  gConstruction.store(1);
  while (gConstruction.load() != 2)
    std::this_thread::yield();
}
} // namespace

TEST(AaxModuleRealtime, BlocksAndTheResetForALongerOneAllocateNothing)
{
  AaxModule module(VC_AAX_MODULE);
  ASSERT_EQ(module.Register(), AAX_SUCCESS);
  for (int channels : {1, 2})
  {
    SCOPED_TRACE(channels);
    AaxPlugin plugin(module.FindEffect());
    ASSERT_EQ(plugin.Initialize(48000.0, channels), AAX_SUCCESS);
    std::vector<float> l(3 * 8192, 0.1f), r(l.size(), -0.1f), ol(l.size()), orr(l.size());
    float* in[] = {l.data(), r.data()};
    float* out[] = {ol.data(), orr.data()};
    int step = 0;
    vctest::gCounted = 0;
    // Longer than any before: 4096, then 20000 (also past the plug-in's own 4096-frame slices).
    for (int frames : {512, 64, 4096, 4096, 1, 20000, 0, 512})
    {
      // Automation arrives between blocks, from the host's thread.
      for (const auto& p : plugin.Params())
        plugin.SetParam(p.id, (step % 5) / 4.0);
      ++step;
      Counting audio;
      plugin.Process(in, out, frames);
    }
    EXPECT_EQ(vctest::gCounted.load(), 0);
  }
}

TEST(AaxModuleRealtime, TheCounterSeesTheModulesAllocations)
{
  AaxModule module(VC_AAX_MODULE);
  ASSERT_EQ(module.Register(), AAX_SUCCESS);
  vctest::gCounted = 0;
  std::unique_ptr<AaxPlugin> plugin;
  {
    Counting creating; // making an instance allocates inside the module
    plugin = std::make_unique<AaxPlugin>(module.FindEffect());
  }
  EXPECT_GE(vctest::gCounted.load(), 1);
}

TEST(AaxModuleRealtime, AFailedConstructionLeavesNoInstanceAndFreesTheLock)
{
  AaxModule module(VC_AAX_MODULE);
  ASSERT_EQ(module.Register(), AAX_SUCCESS);
  auto create = reinterpret_cast<AAX_CCreateEffectParametersProc>(
      module.FindEffect().descriptor->FindProcedure(kAAX_ProcPtrID_Create_EffectParameters));
  ASSERT_NE(create, nullptr);
  // 0: the object itself; then allocations inside its constructor.
  for (int before : {0, 1, 8})
  {
    SCOPED_TRACE(before);
    vctest::tNewsBeforeFailure = before;
    EXPECT_EQ(create(), nullptr);
    vctest::tNewsBeforeFailure = -1;
    // Another thread gets an instance: the lock was released.
    std::unique_ptr<AAX_IEffectParameters> made;
    std::thread other([&] { made.reset(create()); });
    other.join();
    EXPECT_NE(made, nullptr);
  }
}

TEST(AaxInstanceFactory, AConstructionHoldsTheLockWhichItsOwnThreadMayTakeAgain)
{
  // Another thread, stopped inside its construction: the lock is not to be had meanwhile.
  std::unique_ptr<iplug::IPlugAAX> theirs;
  std::thread other(
      [&]
      {
        vctest::tBeforeNextNew = &StopTheConstruction; // the object's own allocation, under the lock
        theirs.reset(iplug::MakePlug(iplug::InstanceInfo{}));
      });
  while (gConstruction.load() != 1)
    std::this_thread::yield();
  const bool free = vcaax::InstanceCreationLock().try_lock();
  if (free)
    vcaax::InstanceCreationLock().unlock();
  gConstruction.store(2);
  other.join();
  EXPECT_FALSE(free);
  ASSERT_NE(dynamic_cast<VelmoraCoilwave*>(theirs.get()), nullptr);

  // The thread that holds the lock may still make instances.
  std::lock_guard held(vcaax::InstanceCreationLock());
  std::unique_ptr<iplug::IPlugAAX> mine(iplug::MakePlug(iplug::InstanceInfo{}));
  EXPECT_NE(dynamic_cast<VelmoraCoilwave*>(mine.get()), nullptr);
  EXPECT_NE(mine.get(), theirs.get());
}
