#pragma once

#include "AaxRecording.h"
#include "aax/AAX_IPropertyMap.h"

#include <optional>
#include <utility>

namespace vchost
{
/** A property map that records what the module puts in it. Registration thread. */
class AaxRecordingPropertyMap final : public AAX_IPropertyMap
{
public:
  AaxRecordingPropertyMap(AaxRecording& recording, std::string label)
      : mRecording(recording), mLabel(std::move(label))
  {
  }

  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;

  const std::string& Label() const noexcept { return mLabel; }
  /** In the order added. */
  const std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>>& Properties() const noexcept
  {
    return mProperties;
  }
  std::optional<AAX_CPropertyValue> Find(AAX_EProperty property) const;

private:
  AaxRecording& mRecording;
  std::string mLabel;
  std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>> mProperties;
};
} // namespace vchost
