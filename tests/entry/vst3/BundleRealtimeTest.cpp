// Replaces the global allocation functions, so it lives in its own test program. The bundle's own calls to
// them land here too, since the program's definitions come first for every loaded library.
#include "Vst3Module.h"
#include "Vst3Plugin.h"

#include <gtest/gtest.h>

#include "../../support/AllocationCounter.h"

#include <atomic>
#include <dlfcn.h>
#include <vector>

using namespace Steinberg;

namespace
{
std::atomic<long>& gAudioAllocations = vctest::gCounted;

/** Marks the calling thread as the audio thread while it lives. */
using AudioThread = vctest::CountingScope;

template <class T>
void Blocks(vchost::Vst3Plugin& plugin, int maxBlock)
{
  std::vector<T> l(static_cast<size_t>(maxBlock) * 3, T(0.1));
  std::vector<T> r(l.size(), T(-0.1));
  std::vector<T> ol(l.size());
  std::vector<T> orr(l.size());
  T* in[] = {l.data(), r.data()};
  T* out[] = {ol.data(), orr.data()};
  AudioThread audio;
  int step = 0;
  for (int frames : {maxBlock, 1, 0, maxBlock / 3, maxBlock * 3, 17, maxBlock})
  {
    // Every parameter moves, and the bypass goes on and off again.
    for (const auto& p : plugin.Params())
      plugin.NextChanges().Add(p.id, frames / 2, (step % 5) / 4.0);
    ++step;
    EXPECT_EQ(plugin.Process(in, out, frames), kResultOk);
  }
  // Stopping and restarting the processing on the audio thread, as hosts may.
  EXPECT_EQ(plugin.Processor()->setProcessing(false), kResultOk);
  EXPECT_EQ(plugin.Processor()->setProcessing(true), kResultOk);
  EXPECT_EQ(plugin.Process(in, out, maxBlock), kResultOk);
}
} // namespace

TEST(BundleRealtime, TheAudioThreadNeverAllocates)
{
  vchost::Vst3Module module(VC_VST3_BUNDLE);
  for (int channels : {1, 2})
    for (bool dbl : {false, true})
    {
      SCOPED_TRACE(std::to_string(channels) + (dbl ? " channels, 64-bit" : " channels, 32-bit"));
      vchost::Vst3Plugin plugin(module, module.FindEffectClass());
      ASSERT_TRUE(plugin.SetChannels(channels));
      plugin.Start(48000.0, 256, dbl);
      gAudioAllocations = 0;
      if (dbl)
        Blocks<double>(plugin, 256);
      else
        Blocks<float>(plugin, 256);
      EXPECT_EQ(gAudioAllocations.load(), 0);
    }
}

TEST(BundleRealtime, TheCounterSeesTheBundlesAllocations)
{
  vchost::Vst3Module module(VC_VST3_BUNDLE);
  const auto& cls = module.FindEffectClass();
  void* obj = nullptr;
  gAudioAllocations = 0;
  {
    AudioThread audio; // creating an instance allocates inside the bundle
    ASSERT_EQ(module.PluginFactory()->createInstance(cls.cidBytes, Vst::IComponent::iid.data(), &obj),
              kResultOk);
  }
  EXPECT_GE(gAudioAllocations.load(), 1);
  static_cast<Vst::IComponent*>(obj)->release();
}

TEST(BundleRealtime, AFactoryWhoseClassCannotBeRegisteredIsDroppedAndTheNextRequestSucceeds)
{
  void* lib = dlopen(vchost::Vst3Module::BinaryPath(VC_VST3_BUNDLE).c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(dlsym(lib, "GetPluginFactory"));
  ASSERT_NE(getFactory, nullptr);

  // The factory itself comes from a non-throwing new; the first throwing one is the class registration.
  vctest::tFailNextNew = true;
  IPluginFactory* failed = getFactory();
  vctest::tFailNextNew = false;
  EXPECT_EQ(failed, nullptr);

  IPluginFactory* factory = getFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->countClasses(), 1);
  factory->release();
  dlclose(lib);
}
