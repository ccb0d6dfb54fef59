#pragma once

#include "aax/AAX.h"

namespace iplug
{

/** What one configuration of an AAX effect asks of the host; AAX_CIPlugParameters::StaticDescribe turns it
 *  into the configuration's description. Starts with the framework's defaults: no stems, IDs 0, no bypass,
 *  no MIDI, no transport, no meters, no side chain, latency 0. */
struct AAX_SIPlugSetupInfo
{
  uint32_t mInputStemFormat = AAX_eStemFormat_None;
  uint32_t mOutputStemFormat = AAX_eStemFormat_None;
  /** Aux output stems after the main one, each in the output stem format. */
  int32_t mNumAuxOutputStems = 0;
  uint32_t mHybridInputStemFormat = AAX_eStemFormat_None;
  uint32_t mHybridOutputStemFormat = AAX_eStemFormat_None;

  AAX_CTypeID mManufacturerID = 0;
  AAX_CTypeID mProductID = 0;
  /** Native plug-in ID of the configuration. */
  AAX_CTypeID mPluginID = 0;
  AAX_CTypeID mAudioSuiteID = 0;
  bool mCanBypass = false;

  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "";
  uint32_t mInputMIDIChannelMask = 0;
  bool mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "";
  uint32_t mOutputMIDIChannelMask = 0;
  bool mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "";
  uint32_t mGlobalMIDIEventMask = 0;
  /** Further MIDI inputs, named and masked as the input MIDI node. */
  int32_t mNumAdditionalInputMIDINodes = 0;
  /** The host's transport node, "Transport". */
  bool mNeedsTransport = false;

  int32_t mNumMeters = 0;
  const AAX_CTypeID* mMeterIDs = nullptr;
  bool mNeedsSideChainInput = false;

  int32_t mLatency = 0;
};

} // namespace iplug
