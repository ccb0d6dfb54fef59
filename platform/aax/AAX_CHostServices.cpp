/*
 * Holds the host's assertion service in one atomic pointer: Set swaps it in and hands back the old
 * one, and Assert reports only while one is set.
 */
#include "AAX_CHostServices.h"
#include "AAX_IHostServices.h"

#include <atomic>

namespace
{
std::atomic<AAX_IHostServices*> gServices{nullptr};
} // namespace

AAX_IHostServices* AAX_CHostServices::Set(AAX_IHostServices* services) noexcept
{
  return gServices.exchange(services);
}

void AAX_CHostServices::Assert(const char* file, int32_t line, const char* check) noexcept
{
  if (AAX_IHostServices* services = gServices.load())
    services->Assert(file, line, check);
}
