#include "AaxRecordingDescriptor.h"

namespace vchost
{
AAX_Result AaxRecordingDescriptor::AddName(const char* name)
{
  AAX_Result r = mRecording.Answer("AddName");
  if (r == AAX_SUCCESS && name == nullptr)
    r = AAX_ERROR_NULL_OBJECT;
  mRecording.Log(mLabel + ".AddName(" + aaxtext::Quoted(name) + ") -> " + aaxtext::Result(r));
  if (r == AAX_SUCCESS)
    mNames.emplace_back(name);
  return r;
}

AAX_Result AaxRecordingDescriptor::AddCategory(uint32_t category)
{
  const AAX_Result r = mRecording.Answer("AddCategory");
  mRecording.Log(mLabel + ".AddCategory(" + std::to_string(category) +
                 (category == AAX_ePlugInCategory_Reverb ? " reverb" : "") + ") -> " + aaxtext::Result(r));
  if (r == AAX_SUCCESS)
    mCategories.push_back(category);
  return r;
}

AAX_Result AaxRecordingDescriptor::AddProcPtr(void* proc, AAX_EProcPtrID procID)
{
  AAX_Result r = mRecording.Answer("AddProcPtr");
  if (r == AAX_SUCCESS && proc == nullptr)
    r = AAX_ERROR_NULL_OBJECT;
  mRecording.Log(mLabel + ".AddProcPtr(" + (proc ? "procedure" : "null") + ", " + std::to_string(procID) +
                 ") -> " + aaxtext::Result(r));
  if (r == AAX_SUCCESS)
    mProcedures.push_back({procID, proc});
  return r;
}

void* AaxRecordingDescriptor::FindProcedure(AAX_EProcPtrID id) const noexcept
{
  for (const Procedure& p : mProcedures)
    if (p.id == id)
      return p.proc;
  return nullptr;
}

AAX_IComponentDescriptor* AaxRecordingDescriptor::NewComponentDescriptor()
{
  if (mRecording.Answer("NewComponentDescriptor") != AAX_SUCCESS)
  {
    mRecording.Log(mLabel + ".NewComponentDescriptor() -> null");
    return nullptr;
  }
  const std::string label = mLabel + ".component" + std::to_string(mMade.size() + 1);
  mMade.push_back(std::make_unique<AaxRecordingComponent>(mRecording, label));
  mRecording.Log(mLabel + ".NewComponentDescriptor() -> " + label);
  return mMade.back().get();
}

AAX_Result AaxRecordingDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
  const AaxRecordingComponent* mine = nullptr;
  for (const auto& c : mMade)
    if (c.get() == component)
      mine = c.get();
  AAX_Result r = mRecording.Answer("AddComponent");
  if (r == AAX_SUCCESS && mine == nullptr)
    r = AAX_ERROR_NULL_OBJECT;
  mRecording.Log(mLabel + ".AddComponent(" + (mine ? mine->Label() : "unknown component") + ") -> " +
                 aaxtext::Result(r));
  if (r == AAX_SUCCESS)
    mAdded.push_back(mine);
  return r;
}
} // namespace vchost
