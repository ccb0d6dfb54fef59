// The VST2 module: the entry points a host calls for each new instance, and the module entry that records
// the module handle for the editor's resources.
#include "ModuleHandle.h"
#include "plugin/VelmoraCoilwave.h"

#include <dlfcn.h>
#include <mutex>

#define VC_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
/** Serialises allocation and construction of instances asked for from several threads at once. Made on
 *  first use, destroyed at process exit. Re-entrant: construction asks the host for its version, and a
 *  host may ask for another instance from inside that call. */
std::recursive_mutex& CreationMutex()
{
  static std::recursive_mutex m;
  return m;
}

// Reasons the module entry is called with, as the platform that defines it numbers them.
constexpr unsigned long kProcessDetach = 0;
constexpr unsigned long kProcessAttach = 1;

/** The module entry: records the module handle, whatever the reason. Loader thread. */
bool DllMain(void* module, unsigned long reason, void* reserved)
{
  (void)reason;
  (void)reserved;
  iplug::ModuleHandle::Set(module);
  return true;
}

/** This module's handle on Linux: its load address. */
void* ThisModule()
{
  Dl_info info{};
  return dladdr(reinterpret_cast<const void*>(&ThisModule), &info) ? info.dli_fbase : nullptr;
}

// The loader calls these as it maps and unmaps the file, as the module entry's platform does.
[[gnu::constructor]] void OnLoad()
{
  DllMain(ThisModule(), kProcessAttach, nullptr);
}
[[gnu::destructor]] void OnUnload()
{
  DllMain(ThisModule(), kProcessDetach, nullptr);
}
} // namespace

/** A new instance for the host; null when none could be made. Any host thread. */
VC_EXPORT AEffect* VSTPluginMain(audioMasterCallback hostCallback)
{
  iplug::InstanceInfo info;
  info.mVSTHostCallback = reinterpret_cast<void*>(hostCallback);
  VelmoraCoilwave* plugin = nullptr;
  {
    // The lock covers allocation and construction only.
    std::lock_guard lock(CreationMutex());
    try
    {
      plugin = new VelmoraCoilwave(info);
    }
    catch (...)
    {
      return nullptr; // the memory is freed and the lock released on the way out
    }
  }
  try
  {
    // The host's programs: every preset slot holds the state right after construction, named "Empty".
    plugin->EnsureDefaultPreset();
  }
  catch (...)
  {
    delete plugin;
    return nullptr;
  }
  AEffect* effect = plugin->GetAEffect();
  if (effect->numPrograms < 1)
    effect->numPrograms = 1;
  return effect;
}

/** The same entry under the name older hosts look for. */
VC_EXPORT AEffect* VSTPluginMainForOlderHosts(audioMasterCallback hostCallback) __asm__("main");
AEffect* VSTPluginMainForOlderHosts(audioMasterCallback hostCallback)
{
  return VSTPluginMain(hostCallback);
}
