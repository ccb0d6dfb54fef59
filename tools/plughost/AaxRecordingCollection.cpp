/*
 * Routes each collection call through the shared AaxRecording, which counts it, logs it and may
 * refuse it. What the module passed is stored only when the answer is AAX_SUCCESS. Descriptors are
 * made into mDescriptors by Make, which owns them. AddEffect then uses Find to tell those from
 * pointers this collection did not make.
 */
#include "AaxRecordingCollection.h"

namespace vchost
{
AAX_IEffectDescriptor* AaxRecordingCollection::NewDescriptor()
{
  return mRecording.Make("collection", "NewDescriptor", "descriptor", mDescriptors);
}

AAX_Result AaxRecordingCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  // Find matches by address alone, so a null descriptor or one from elsewhere gives null. The call
  // is then logged with "unknown descriptor" and refused as incomplete, as it is for a null ID.
  const AaxRecordingDescriptor* mine = AaxRecording::Find(mDescriptors, descriptor);
  const AAX_Result r =
      mRecording.Record("collection", "AddEffect",
                        aaxtext::Quoted(effectID) + ", " + (mine ? mine->Label() : "unknown descriptor"),
                        mine != nullptr && effectID != nullptr);
  // Only accepted calls are kept, so a refused AddEffect leaves Effects() unchanged.
  if (r == AAX_SUCCESS)
    mEffects.push_back({effectID, mine});
  return r;
}

AAX_Result AaxRecordingCollection::AddPackageName(const char* name)
{
  const AAX_Result r =
      mRecording.Record("collection", "AddPackageName", aaxtext::Quoted(name), name != nullptr);
  if (r == AAX_SUCCESS)
    mPackageNames.emplace_back(name);
  return r;
}

AAX_Result AaxRecordingCollection::SetManufacturerName(const char* name)
{
  const AAX_Result r =
      mRecording.Record("collection", "SetManufacturerName", aaxtext::Quoted(name), name != nullptr);
  if (r == AAX_SUCCESS)
    mManufacturerName = name;
  return r;
}

AAX_Result AaxRecordingCollection::SetPackageVersion(uint32_t version)
{
  const AAX_Result r = mRecording.Record("collection", "SetPackageVersion", aaxtext::Hex(version));
  if (r == AAX_SUCCESS)
    mPackageVersion = version;
  return r;
}
} // namespace vchost
