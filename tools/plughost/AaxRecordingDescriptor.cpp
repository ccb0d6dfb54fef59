/*
 * Implements the effect descriptor's calls the way the component does: record through the shared
 * recording, then keep the data only on AAX_SUCCESS. Components are made into mMade but count as
 * configurations only once AddComponent puts them into mAdded.
 */
#include "AaxRecordingDescriptor.h"

namespace vchost
{
AAX_Result AaxRecordingDescriptor::AddName(const char* name)
{
  const AAX_Result r = mRecording.Record(mLabel, "AddName", aaxtext::Quoted(name), name != nullptr);
  if (r == AAX_SUCCESS)
    mNames.emplace_back(name);
  return r;
}

AAX_Result AaxRecordingDescriptor::AddCategory(uint32_t category)
{
  const AAX_Result r =
      mRecording.Record(mLabel, "AddCategory",
                        std::to_string(category) + (category == AAX_ePlugInCategory_Reverb ? " reverb" : ""));
  if (r == AAX_SUCCESS)
    mCategories.push_back(category);
  return r;
}

AAX_Result AaxRecordingDescriptor::AddProcPtr(void* proc, AAX_EProcPtrID procID)
{
  const AAX_Result r = mRecording.Record(
      mLabel, "AddProcPtr", std::string(proc ? "procedure" : "null") + ", " + std::to_string(procID),
      proc != nullptr);
  if (r == AAX_SUCCESS)
    mProcedures.push_back({procID, proc});
  return r;
}

// Linear search that returns the first procedure registered under the ID, so a later duplicate is
// kept but never returned.
void* AaxRecordingDescriptor::FindProcedure(AAX_EProcPtrID id) const noexcept
{
  for (const Procedure& p : mProcedures)
    if (p.id == id)
      return p.proc;
  return nullptr;
}

AAX_IComponentDescriptor* AaxRecordingDescriptor::NewComponentDescriptor()
{
  // Component labels extend this descriptor's: the first one from "descriptor1" is
  // "descriptor1.component1".
  return mRecording.Make(mLabel, "NewComponentDescriptor", mLabel + ".component", mMade);
}

AAX_Result AaxRecordingDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
  // Only components this descriptor made are accepted. One made by another descriptor, or null, is
  // refused as incomplete.
  const AaxRecordingComponent* mine = AaxRecording::Find(mMade, component);
  const AAX_Result r =
      mRecording.Record(mLabel, "AddComponent", mine ? mine->Label() : "unknown component", mine != nullptr);
  if (r == AAX_SUCCESS)
    mAdded.push_back(mine);
  return r;
}
} // namespace vchost
