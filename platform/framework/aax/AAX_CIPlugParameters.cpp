/*
 * Connects an AAX host to the plug-in. StaticDescribe registers one component with its audio,
 * MIDI, meter and side-chain connections and its properties. The factories create the parameter
 * and editor objects, and return null instead of throwing. StaticRenderAudio forwards each process
 * context to its instance's RenderAudio.
 */
#include "AAX_CIPlugParameters.h"
#include "AAX_CIPlugGUI.h"
#include "IPlugAAX.h"

#include "aax/AAX_IComponentDescriptor.h"
#include "aax/AAX_IEffectDescriptor.h"
#include "aax/AAX_IPropertyMap.h"

#include <new>
#include <string>

namespace iplug
{

AAX_Result AAX_CIPlugParameters::StaticDescribe(AAX_IEffectDescriptor* descriptor,
                                                const AAX_SIPlugSetupInfo& setup)
{
  if (descriptor == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
  if (component == nullptr)
    return AAX_ERROR_NULL_OBJECT;

  // Each call's result is OR-ed into err, and describing goes on after a failure. Since
  // AAX_SUCCESS is zero, the result is AAX_SUCCESS only when every call returned it.
  AAX_Result err = AAX_SUCCESS;
  err |= component->AddAudioIn();
  err |= component->AddAudioOut();
  // Stems are numbered from 1: two stems are named "Aux Output 1" and "Aux Output 2", and all use
  // the output stem format.
  for (int32_t i = 0; i < setup.mNumAuxOutputStems; ++i)
    err |=
        component->AddAuxOutputStem(("Aux Output " + std::to_string(i + 1)).c_str(), setup.mOutputStemFormat);
  if (setup.mNeedsInputMIDI)
    err |= component->AddMIDINode(AAX_eMIDINodeType_LocalInput, setup.mInputMIDINodeName,
                                  setup.mInputMIDIChannelMask);
  // The additional input nodes reuse the first input node's name and channel mask.
  for (int32_t i = 0; i < setup.mNumAdditionalInputMIDINodes; ++i)
    err |= component->AddMIDINode(AAX_eMIDINodeType_LocalInput, setup.mInputMIDINodeName,
                                  setup.mInputMIDIChannelMask);
  if (setup.mNeedsOutputMIDI)
    err |= component->AddMIDINode(AAX_eMIDINodeType_LocalOutput, setup.mOutputMIDINodeName,
                                  setup.mOutputMIDIChannelMask);
  if (setup.mNeedsGlobalMIDI)
    err |= component->AddMIDINode(AAX_eMIDINodeType_Global, setup.mGlobalMIDINodeName,
                                  setup.mGlobalMIDIEventMask);
  if (setup.mNeedsTransport)
    err |= component->AddMIDINode(AAX_eMIDINodeType_Transport, kTransportNodeName, 0xFFFF);
  // With a null ID list, an error is recorded and AddMeters is not called.
  if (setup.mNumMeters > 0)
    err |= setup.mMeterIDs != nullptr
               ? component->AddMeters(setup.mMeterIDs, static_cast<uint32_t>(setup.mNumMeters))
               : AAX_ERROR_NULL_OBJECT;
  if (setup.mNeedsSideChainInput)
    err |= component->AddSideChainIn();

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  // Without a property map, the component is never added to the descriptor.
  if (properties == nullptr)
    return err | AAX_ERROR_NULL_OBJECT;
  const auto property = [&](AAX_EProperty id, uint32_t value)
  { err |= properties->AddProperty(id, static_cast<AAX_CPropertyValue>(value)); };
  property(AAX_eProperty_ManufacturerID, setup.mManufacturerID);
  property(AAX_eProperty_ProductID, setup.mProductID);
  property(AAX_eProperty_PlugInID_Native, setup.mPluginID);
  property(AAX_eProperty_PlugInID_AudioSuite, setup.mAudioSuiteID);
  property(AAX_eProperty_InputStemFormat, setup.mInputStemFormat);
  property(AAX_eProperty_OutputStemFormat, setup.mOutputStemFormat);
  // A hybrid stem format is set only when one is given.
  if (setup.mHybridInputStemFormat != AAX_eStemFormat_None)
    property(AAX_eProperty_HybridInputStemFormat, setup.mHybridInputStemFormat);
  if (setup.mHybridOutputStemFormat != AAX_eStemFormat_None)
    property(AAX_eProperty_HybridOutputStemFormat, setup.mHybridOutputStemFormat);
  property(AAX_eProperty_CanBypass, setup.mCanBypass ? 1u : 0u);
  property(AAX_eProperty_LatencyContribution, static_cast<uint32_t>(setup.mLatency));

  // The process procedure and the component are added last, once every property is in the map.
  err |= component->AddProcessProc(&StaticRenderAudio, properties);
  err |= descriptor->AddComponent(component);
  return err;
}

AAX_IEffectParameters* AAX_CIPlugParameters::Create_EffectParameters() noexcept
{
  try
  {
    return MakePlug(InstanceInfo{});
  }
  catch (...)
  {
    return nullptr; // the construction failed: nothing was made
  }
}

AAX_IEffectGUI* AAX_CIPlugParameters::Create_EffectGUI() noexcept
{
  // The nothrow form of new gives null when allocation fails instead of throwing.
  return new (std::nothrow) AAX_CIPlugGUI();
}

void AAX_CIPlugParameters::StaticRenderAudio(AAX_SProcessContext* context) noexcept
{
  if (context == nullptr)
    return;
  // A context whose effect is not of this class is ignored.
  if (auto* instance = dynamic_cast<AAX_CIPlugParameters*>(context->mEffect))
    instance->RenderAudio(*context);
}

} // namespace iplug
