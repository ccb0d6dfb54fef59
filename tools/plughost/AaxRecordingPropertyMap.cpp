/*
 * Records each property through the shared recording and keeps it on success. Find returns the
 * first value stored for a property, so a later duplicate is logged and kept but never found.
 */
#include "AaxRecordingPropertyMap.h"

namespace vchost
{
AAX_Result AaxRecordingPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
  const AAX_Result r =
      mRecording.Record(mLabel, "AddProperty",
                        aaxtext::PropertyName(property) + ", " + aaxtext::PropertyValue(property, value));
  if (r == AAX_SUCCESS)
    mProperties.emplace_back(property, value);
  return r;
}

std::optional<AAX_CPropertyValue> AaxRecordingPropertyMap::Find(AAX_EProperty property) const
{
  for (const auto& [p, v] : mProperties)
    if (p == property)
      return v;
  return std::nullopt;
}
} // namespace vchost
