// The VST3 module: factory and class information, instance creation, and the Linux module entry points.
#include "CopyText.h"
#include "plugin/VelmoraCoilwave.h"
#include "vst3/FUID.h"
#include "vst3/PluginFactory.h"

#include <atomic>
#include <memory>
#include <mutex>

using namespace Steinberg;
using iplug::CopyText;

#define VC_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
const PFactoryInfo& FactoryInfo()
{
  static const PFactoryInfo info = []
  {
    PFactoryInfo i{};
    CopyText(i.vendor, "Velmora");
    CopyText(i.url, "https://velmora.example");
    CopyText(i.email, "support@velmora.example");
    i.flags = PFactoryInfo::kUnicode;
    return i;
  }();
  return info;
}

const PClassInfo2& ClassInfo()
{
  static const PClassInfo2 info = []
  {
    PClassInfo2 c{};
    // 'Nolk' is the maker's ID and 'zOD5' the plug-in's.
    const FUID cid(0xF2AEE70D, 0x00DE4F4E, 0x4E6F6C6B, 0x6F504135);
    cid.CopyTo(c.cid);
    c.cardinality = PClassInfo::kManyInstances;
    CopyText(c.category, Vst::kVstAudioEffectClass);
    CopyText(c.name, "VelmoraCoilwave");
    c.classFlags = PClassInfo2::kSimpleModeSupported;
    CopyText(c.subCategories, "Fx|Reverb");
    CopyText(c.vendor, ""); // hosts show the factory's vendor
    CopyText(c.version, "1.0.2");
    CopyText(c.sdkVersion, "VST 3.6.13");
    return c;
  }();
  return info;
}

// The live factory, cleared when it is destroyed. The mutex also guards the first creation, so two
// threads asking at once get one factory.
std::mutex& FactoryMutex()
{
  static std::mutex m;
  return m;
}
PluginFactory* gFactory = nullptr;

void ForgetFactory(PluginFactory* factory)
{
  std::lock_guard lock(FactoryMutex());
  if (gFactory == factory)
    gFactory = nullptr;
}

// Re-entrant, as the other entries' creation locks: a construction that reaches the host may be asked for
// another instance on the same thread.
std::recursive_mutex& CreationMutex()
{
  static std::recursive_mutex m; // made on first use, destroyed at process exit
  return m;
}

std::atomic<int> gModuleEntries{0};
} // namespace

/** The create function registered for the class; the context is unused. Any host thread. */
FUnknown* CreateVST3Instance(void*)
{
  VelmoraCoilwave* plugin = nullptr;
  {
    std::lock_guard lock(CreationMutex());
    try
    {
      plugin = new VelmoraCoilwave(iplug::InstanceInfo{});
    }
    catch (...)
    {
      return nullptr; // the allocation is freed and the lock released on the way out
    }
  }
  return static_cast<Vst::IAudioProcessor*>(plugin);
}

VC_EXPORT IPluginFactory* GetPluginFactory()
{
  std::unique_lock lock(FactoryMutex());
  if (gFactory && gFactory->tryAddRef())
    return gFactory;
  auto* factory = new (std::nothrow) PluginFactory(FactoryInfo(), ForgetFactory);
  if (!factory)
    return nullptr;
  try
  {
    factory->registerClass(ClassInfo(), CreateVST3Instance, nullptr);
  }
  catch (...)
  {
    gFactory = nullptr;
    lock.unlock(); // the release runs ForgetFactory, which takes the lock
    factory->release();
    return nullptr;
  }
  gFactory = factory;
  return factory;
}

/** Right after the host loads the library; nested calls are counted. UI thread. The host's handle of the
 *  library is not kept: on Linux the editor finds the bundle's resources from this library's own mapping. */
VC_EXPORT bool ModuleEntry(void*)
{
  gModuleEntries.fetch_add(1);
  return true;
}

/** Right before the host unloads the library; paired with ModuleEntry. UI thread. */
VC_EXPORT bool ModuleExit()
{
  int n = gModuleEntries.load();
  while (n > 0 && !gModuleEntries.compare_exchange_weak(n, n - 1))
  {
  }
  return n > 0;
}

VC_EXPORT bool InitDll()
{
  return ModuleEntry(nullptr);
}

VC_EXPORT bool ExitDll()
{
  return ModuleExit();
}
