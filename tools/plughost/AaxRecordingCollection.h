#pragma once

#include "AaxRecording.h"
#include "AaxRecordingDescriptor.h"
#include "aax/AAX_ICollection.h"

#include <memory>
#include <optional>

namespace vchost
{
/** The collection a recording AAX host registers a module with: it keeps what the module describes and
 *  logs every call (Recording()). Registration thread. */
class AaxRecordingCollection final : public AAX_ICollection
{
public:
  struct Effect
  {
    std::string id;
    const AaxRecordingDescriptor* descriptor;
  };

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  AaxRecording& Recording() noexcept { return mRecording; }
  const AaxRecording& Recording() const noexcept { return mRecording; }
  /** The effects added, in order. */
  const std::vector<Effect>& Effects() const noexcept { return mEffects; }
  const std::vector<std::string>& PackageNames() const noexcept { return mPackageNames; }
  const std::optional<std::string>& ManufacturerName() const noexcept { return mManufacturerName; }
  const std::optional<uint32_t>& PackageVersion() const noexcept { return mPackageVersion; }

private:
  AaxRecording mRecording;
  std::vector<std::unique_ptr<AaxRecordingDescriptor>> mDescriptors;
  std::vector<Effect> mEffects;
  std::vector<std::string> mPackageNames;
  std::optional<std::string> mManufacturerName;
  std::optional<uint32_t> mPackageVersion;
};
} // namespace vchost
