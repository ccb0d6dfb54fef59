/*
 * Declares a component descriptor, one configuration of an effect. It counts successful audio-in,
 * audio-out and side-chain calls and lists aux outputs, MIDI nodes, meters and process procedures
 * in call order. It owns the property maps it made. It holds the shared AaxRecording by reference,
 * and its label prefixes its log lines and its maps' labels.
 */
#pragma once

#include "AaxRecording.h"
#include "AaxRecordingPropertyMap.h"
#include "aax/AAX_IComponentDescriptor.h"

#include <memory>

namespace vchost
{
/** A component descriptor (one configuration) that records its stems, nodes, meters and process
 *  procedures. Registration thread. */
class AaxRecordingComponent final : public AAX_IComponentDescriptor
{
public:
  // A MIDI node as declared; name is empty when null was passed.
  struct MidiNode
  {
    AAX_EMIDINodeType type;
    std::string name;
    uint32_t channelMask;
  };
  struct AuxOutput
  {
    std::string name;
    uint32_t stemFormat;
  };
  struct ProcessProc
  {
    // Never null once stored, since AddProcessProc refuses a null procedure.
    AAX_CProcessProc proc;
    // Points into this component's mPropertyMaps, so it stays valid as long as the component does.
    const AaxRecordingPropertyMap* properties;
  };

  // The recording is held by reference, so it must outlive the component. The label comes from
  // Make, e.g. "descriptor1.component1".
  AaxRecordingComponent(AaxRecording& recording, std::string label)
      : mRecording(recording), mLabel(std::move(label))
  {
  }

  AAX_Result AddAudioIn() override;
  AAX_Result AddAudioOut() override;
  AAX_Result AddAuxOutputStem(const char* name, uint32_t stemFormat) override;
  AAX_Result AddSideChainIn() override;
  AAX_Result AddMIDINode(AAX_EMIDINodeType type, const char* name, uint32_t channelMask) override;
  AAX_Result AddMeters(const AAX_CTypeID* meterIDs, uint32_t count) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* properties) override;

  const std::string& Label() const noexcept { return mLabel; }
  int AudioIns() const noexcept { return mAudioIns; }
  int AudioOuts() const noexcept { return mAudioOuts; }
  int SideChainIns() const noexcept { return mSideChainIns; }
  const std::vector<AuxOutput>& AuxOutputs() const noexcept { return mAuxOutputs; }
  const std::vector<MidiNode>& MidiNodes() const noexcept { return mMidiNodes; }
  const std::vector<AAX_CTypeID>& Meters() const noexcept { return mMeters; }
  const std::vector<ProcessProc>& ProcessProcs() const noexcept { return mProcessProcs; }

private:
  AaxRecording& mRecording;
  std::string mLabel;
  // Counts of accepted AddAudioIn, AddAudioOut and AddSideChainIn calls; refused ones add nothing.
  int mAudioIns = 0;
  int mAudioOuts = 0;
  int mSideChainIns = 0;
  std::vector<AuxOutput> mAuxOutputs;
  std::vector<MidiNode> mMidiNodes;
  std::vector<AAX_CTypeID> mMeters;
  // Owns every map made, including ones never passed to AddProcessProc. AddProcessProc searches
  // this list.
  std::vector<std::unique_ptr<AaxRecordingPropertyMap>> mPropertyMaps;
  std::vector<ProcessProc> mProcessProcs;
};
} // namespace vchost
