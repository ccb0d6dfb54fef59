// A module whose factory offers no class at all.
#include "vst3/PluginFactory.h"

using namespace Steinberg;

extern "C" __attribute__((visibility("default"))) IPluginFactory* GetPluginFactory()
{
  PFactoryInfo info{};
  return new PluginFactory(info);
}
extern "C" __attribute__((visibility("default"))) bool ModuleEntry(void*)
{
  return true;
}
extern "C" __attribute__((visibility("default"))) bool ModuleExit()
{
  return true;
}
