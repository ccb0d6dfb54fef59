/*
 * Numbers the opcodes a plug-in passes to the host's audioMasterCallback, from 0 to 49, and the
 * answers to audioMasterGetCurrentProcessLevel. Values follow declaration order from
 * audioMasterAutomate at 0, so the asserts below guard against any inserted or dropped entry.
 */
#pragma once

#include "VstTypes.h"

/** The host callback's opcodes (plug-in to host). The numbering is consecutive; 5 is unused. */
enum AudioMasterOpcodes : VstInt32
{
  audioMasterAutomate = 0,
  audioMasterVersion,
  audioMasterCurrentId,
  audioMasterIdle,
  audioMasterPinConnected,
  // Placeholder that keeps slot 5 occupied. Removing it would lower every later opcode by one, for
  // example audioMasterWantMidi from 6 to 5.
  audioMasterUnused5,
  audioMasterWantMidi,
  audioMasterGetTime,
  audioMasterProcessEvents,
  audioMasterSetTime,
  audioMasterTempoAt, // 10
  audioMasterGetNumAutomatableParameters,
  audioMasterGetParameterQuantization,
  audioMasterIOChanged,
  audioMasterNeedIdle,
  audioMasterSizeWindow,
  audioMasterGetSampleRate,
  audioMasterGetBlockSize,
  audioMasterGetInputLatency,
  audioMasterGetOutputLatency,
  audioMasterGetPreviousPlug, // 20
  audioMasterGetNextPlug,
  audioMasterWillReplaceOrAccumulate,
  audioMasterGetCurrentProcessLevel,
  audioMasterGetAutomationState,
  audioMasterOfflineStart,
  audioMasterOfflineRead,
  audioMasterOfflineWrite,
  audioMasterOfflineGetCurrentPass,
  audioMasterOfflineGetCurrentMetaPass,
  audioMasterSetOutputSampleRate, // 30
  audioMasterGetOutputSpeakerArrangement,
  audioMasterGetVendorString,
  audioMasterGetProductString,
  audioMasterGetVendorVersion,
  audioMasterVendorSpecific,
  audioMasterSetIcon,
  audioMasterCanDo,
  audioMasterGetLanguage,
  audioMasterOpenWindow,
  audioMasterCloseWindow, // 40
  audioMasterGetDirectory,
  audioMasterUpdateDisplay,
  audioMasterBeginEdit,
  audioMasterEndEdit,
  audioMasterOpenFileSelector,
  audioMasterCloseFileSelector,
  audioMasterEditFile,
  audioMasterGetChunkFile,
  audioMasterGetInputSpeakerArrangement
};

static_assert(audioMasterTempoAt == 10 && audioMasterGetPreviousPlug == 20);
static_assert(audioMasterSetOutputSampleRate == 30 && audioMasterCloseWindow == 40);
// The last opcode is 49, so the enum holds 50 values including the unused one.
static_assert(audioMasterGetInputSpeakerArrangement == 49);

/** audioMasterGetCurrentProcessLevel answers. */
enum VstProcessLevels : VstInt32
{
  // Values run 0 to 4 in declaration order. One of them comes back as the callback's VstIntPtr
  // result.
  kVstProcessLevelUnknown = 0,
  kVstProcessLevelUser,
  kVstProcessLevelRealtime,
  kVstProcessLevelPrefetch,
  kVstProcessLevelOffline
};
