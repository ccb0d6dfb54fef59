#pragma once

#include "AaxRecording.h"
#include "aax/AAX_IHostServices.h"

namespace vchost
{
/** The host's assertion service: every failed check a module reports goes into the recording and the list
 *  of checks. Thread of the check (the registration thread here). */
class AaxHostServices final : public AAX_IHostServices
{
public:
  explicit AaxHostServices(AaxRecording& recording) : mRecording(recording) {}

  AAX_Result Assert(const char* file, int32_t line, const char* check) override;

  /** The texts of the failed checks, in order. */
  const std::vector<std::string>& Checks() const noexcept { return mChecks; }

private:
  AaxRecording& mRecording;
  std::vector<std::string> mChecks;
};
} // namespace vchost
