#include "AaxRecordingCollection.h"

namespace vchost
{
AAX_IEffectDescriptor* AaxRecordingCollection::NewDescriptor()
{
  if (mRecording.Answer("NewDescriptor") != AAX_SUCCESS)
  {
    mRecording.Log("collection.NewDescriptor() -> null");
    return nullptr;
  }
  const std::string label = "descriptor" + std::to_string(mDescriptors.size() + 1);
  mDescriptors.push_back(std::make_unique<AaxRecordingDescriptor>(mRecording, label));
  mRecording.Log("collection.NewDescriptor() -> " + label);
  return mDescriptors.back().get();
}

AAX_Result AaxRecordingCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  const AaxRecordingDescriptor* mine = nullptr;
  for (const auto& d : mDescriptors)
    if (d.get() == descriptor)
      mine = d.get();
  AAX_Result r = mRecording.Answer("AddEffect");
  if (r == AAX_SUCCESS && (mine == nullptr || effectID == nullptr))
    r = AAX_ERROR_NULL_OBJECT;
  mRecording.Log("collection.AddEffect(" + aaxtext::Quoted(effectID) + ", " +
                 (mine ? mine->Label() : "unknown descriptor") + ") -> " + aaxtext::Result(r));
  if (r == AAX_SUCCESS)
    mEffects.push_back({effectID, mine});
  return r;
}

AAX_Result AaxRecordingCollection::RecordText(const char* call, const char* text)
{
  AAX_Result r = mRecording.Answer(call);
  if (r == AAX_SUCCESS && text == nullptr)
    r = AAX_ERROR_NULL_OBJECT;
  mRecording.Log(std::string("collection.") + call + "(" + aaxtext::Quoted(text) + ") -> " +
                 aaxtext::Result(r));
  return r;
}

AAX_Result AaxRecordingCollection::AddPackageName(const char* name)
{
  const AAX_Result r = RecordText("AddPackageName", name);
  if (r == AAX_SUCCESS)
    mPackageNames.emplace_back(name);
  return r;
}

AAX_Result AaxRecordingCollection::SetManufacturerName(const char* name)
{
  const AAX_Result r = RecordText("SetManufacturerName", name);
  if (r == AAX_SUCCESS)
    mManufacturerName = name;
  return r;
}

AAX_Result AaxRecordingCollection::SetPackageVersion(uint32_t version)
{
  const AAX_Result r = mRecording.Answer("SetPackageVersion");
  mRecording.Log("collection.SetPackageVersion(" + aaxtext::Hex(version) + ") -> " + aaxtext::Result(r));
  if (r == AAX_SUCCESS)
    mPackageVersion = version;
  return r;
}
} // namespace vchost
