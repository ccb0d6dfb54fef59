#include "ModuleHandle.h"

#include <atomic>

namespace iplug
{
namespace
{
// One per module: the framework is linked into each plug-in file on its own.
std::atomic<void*> gModuleHandle{nullptr};
} // namespace

void ModuleHandle::Set(void* handle) noexcept
{
  gModuleHandle.store(handle);
}

void* ModuleHandle::Get() noexcept
{
  return gModuleHandle.load();
}

} // namespace iplug
