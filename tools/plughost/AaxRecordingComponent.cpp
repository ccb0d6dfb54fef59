#include "AaxRecordingComponent.h"

namespace vchost
{
AAX_Result AaxRecordingComponent::Record(const char* call, const std::string& args)
{
  const AAX_Result r = mRecording.Answer(call);
  mRecording.Log(mLabel + "." + call + "(" + args + ") -> " + aaxtext::Result(r));
  return r;
}

AAX_Result AaxRecordingComponent::AddAudioIn()
{
  const AAX_Result r = Record("AddAudioIn", "");
  mAudioIns += r == AAX_SUCCESS;
  return r;
}

AAX_Result AaxRecordingComponent::AddAudioOut()
{
  const AAX_Result r = Record("AddAudioOut", "");
  mAudioOuts += r == AAX_SUCCESS;
  return r;
}

AAX_Result AaxRecordingComponent::AddAuxOutputStem(const char* name, uint32_t stemFormat)
{
  const AAX_Result r =
      Record("AddAuxOutputStem", aaxtext::Quoted(name) + ", " + aaxtext::StemFormat(stemFormat));
  if (r == AAX_SUCCESS)
    mAuxOutputs.push_back({name ? name : "", stemFormat});
  return r;
}

AAX_Result AaxRecordingComponent::AddSideChainIn()
{
  const AAX_Result r = Record("AddSideChainIn", "");
  mSideChainIns += r == AAX_SUCCESS;
  return r;
}

AAX_Result AaxRecordingComponent::AddMIDINode(AAX_EMIDINodeType type, const char* name, uint32_t channelMask)
{
  const AAX_Result r = Record("AddMIDINode", aaxtext::MidiNodeType(type) + ", " + aaxtext::Quoted(name) +
                                                 ", mask " + aaxtext::Hex(channelMask));
  if (r == AAX_SUCCESS)
    mMidiNodes.push_back({type, name ? name : "", channelMask});
  return r;
}

AAX_Result AaxRecordingComponent::AddMeters(const AAX_CTypeID* meterIDs, uint32_t count)
{
  std::string ids;
  for (uint32_t i = 0; meterIDs && i < count; ++i)
    ids += (i ? ", " : "") + aaxtext::TypeID(meterIDs[i]);
  const AAX_Result r = Record("AddMeters", "[" + ids + "]");
  if (r == AAX_SUCCESS && meterIDs)
    mMeters.insert(mMeters.end(), meterIDs, meterIDs + count);
  return r;
}

AAX_IPropertyMap* AaxRecordingComponent::NewPropertyMap()
{
  const AAX_Result r = mRecording.Answer("NewPropertyMap");
  if (r != AAX_SUCCESS)
  {
    mRecording.Log(mLabel + ".NewPropertyMap() -> null");
    return nullptr;
  }
  const std::string label = mLabel + ".properties" + std::to_string(mPropertyMaps.size() + 1);
  mPropertyMaps.push_back(std::make_unique<AaxRecordingPropertyMap>(mRecording, label));
  mRecording.Log(mLabel + ".NewPropertyMap() -> " + label);
  return mPropertyMaps.back().get();
}

AAX_Result AaxRecordingComponent::AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* properties)
{
  const AaxRecordingPropertyMap* mine = nullptr;
  for (const auto& map : mPropertyMaps)
    if (map.get() == properties)
      mine = map.get();
  const std::string args =
      std::string(proc ? "procedure" : "null") + ", " + (mine ? mine->Label() : "unknown map");
  AAX_Result r = mRecording.Answer("AddProcessProc");
  if (r == AAX_SUCCESS && (!proc || !mine))
    r = AAX_ERROR_NULL_OBJECT;
  mRecording.Log(mLabel + ".AddProcessProc(" + args + ") -> " + aaxtext::Result(r));
  if (r == AAX_SUCCESS)
    mProcessProcs.push_back({proc, mine});
  return r;
}
} // namespace vchost
