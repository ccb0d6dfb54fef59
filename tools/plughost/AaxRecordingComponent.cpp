/*
 * Implements a component descriptor's calls. Each builds its argument text and hands it to the
 * shared recording, which counts it, logs it and may refuse it. What was described is stored only
 * on AAX_SUCCESS. Property maps are made and owned here, and AddProcessProc accepts only a map
 * this component made.
 */
#include "AaxRecordingComponent.h"

namespace vchost
{
AAX_Result AaxRecordingComponent::AddAudioIn()
{
  const AAX_Result r = mRecording.Record(mLabel, "AddAudioIn", "");
  // The comparison adds 0 or 1. With a failure rule on the 2nd AddAudioIn, two calls leave
  // mAudioIns at 1.
  mAudioIns += r == AAX_SUCCESS;
  return r;
}

AAX_Result AaxRecordingComponent::AddAudioOut()
{
  const AAX_Result r = mRecording.Record(mLabel, "AddAudioOut", "");
  mAudioOuts += r == AAX_SUCCESS;
  return r;
}

AAX_Result AaxRecordingComponent::AddAuxOutputStem(const char* name, uint32_t stemFormat)
{
  const AAX_Result r = mRecording.Record(mLabel, "AddAuxOutputStem",
                                         aaxtext::Quoted(name) + ", " + aaxtext::StemFormat(stemFormat));
  // A null name is stored as an empty string, while the log still shows it through Quoted.
  if (r == AAX_SUCCESS)
    mAuxOutputs.push_back({name ? name : "", stemFormat});
  return r;
}

AAX_Result AaxRecordingComponent::AddSideChainIn()
{
  const AAX_Result r = mRecording.Record(mLabel, "AddSideChainIn", "");
  mSideChainIns += r == AAX_SUCCESS;
  return r;
}

AAX_Result AaxRecordingComponent::AddMIDINode(AAX_EMIDINodeType type, const char* name, uint32_t channelMask)
{
  const AAX_Result r = mRecording.Record(mLabel, "AddMIDINode",
                                         aaxtext::MidiNodeType(type) + ", " + aaxtext::Quoted(name) +
                                             ", mask " + aaxtext::Hex(channelMask));
  if (r == AAX_SUCCESS)
    mMidiNodes.push_back({type, name ? name : "", channelMask});
  return r;
}

AAX_Result AaxRecordingComponent::AddMeters(const AAX_CTypeID* meterIDs, uint32_t count)
{
  std::string ids;
  // A null array is never read whatever count says, and logs as "[]". Two IDs log as "[<first>,
  // <second>]".
  for (uint32_t i = 0; meterIDs && i < count; ++i)
    ids += (i ? ", " : "") + aaxtext::TypeID(meterIDs[i]);
  const AAX_Result r = mRecording.Record(mLabel, "AddMeters", "[" + ids + "]");
  // A null array still gets success from Record but adds no meters.
  if (r == AAX_SUCCESS && meterIDs)
    mMeters.insert(mMeters.end(), meterIDs, meterIDs + count);
  return r;
}

AAX_IPropertyMap* AaxRecordingComponent::NewPropertyMap()
{
  // Map labels extend the component's own. The second map of "descriptor1.component1" is
  // "descriptor1.component1.properties2".
  return mRecording.Make(mLabel, "NewPropertyMap", mLabel + ".properties", mPropertyMaps);
}

AAX_Result AaxRecordingComponent::AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* properties)
{
  // A map made by another component is not found, so the call is refused as incomplete, just as a
  // null procedure is.
  const AaxRecordingPropertyMap* mine = AaxRecording::Find(mPropertyMaps, properties);
  const AAX_Result r = mRecording.Record(mLabel, "AddProcessProc",
                                         std::string(proc ? "procedure" : "null") + ", " +
                                             (mine ? mine->Label() : "unknown map"),
                                         proc != nullptr && mine != nullptr);
  if (r == AAX_SUCCESS)
    mProcessProcs.push_back({proc, mine});
  return r;
}
} // namespace vchost
