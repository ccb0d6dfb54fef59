#pragma once

// Our own declarations of the AAX interface, limited to what the AAX entry and the framework's AAX layer
// call, for a host of our own that records every call (no AAX host runs on Linux). Values known from the
// plug-in's description are marked "known"; every other value and every name is ours.

#include <cstdint>

/** Result of every call: 0 on success, a negative code otherwise. */
using AAX_Result = int32_t;
/** A four-character ID as one big-endian word ('Nolk' == 0x4E6F6C6B). */
using AAX_CTypeID = uint32_t;
/** The value of a description property. */
using AAX_CPropertyValue = int32_t;
/** A parameter's ID text; the plug-in owns the text. */
using AAX_CParamID = const char*;

enum : AAX_Result
{
  AAX_SUCCESS = 0,                // known
  AAX_ERROR_NULL_OBJECT = -20004, // known: an object or pointer that must be there is missing
  // Ours, in a range of their own:
  AAX_ERROR_INVALID_ARGUMENT = -29901,   // an index, ID text or value that is not one of the plug-in's
  AAX_ERROR_INVALID_CHUNK_ID = -29902,   // a chunk the plug-in does not have
  AAX_ERROR_INVALID_CHUNK_DATA = -29903, // a chunk that could not be read
  AAX_ERROR_BUFFER_TOO_SMALL = -29904,   // a chunk or text buffer too small for the answer
  AAX_ERROR_OUT_OF_MEMORY = -29905
};

/** Stem formats (known): the format's index in the high 16 bits, its channel count in the low 16 bits. */
enum AAX_EStemFormat : uint32_t
{
  AAX_eStemFormat_Mono = 0x00000001,
  AAX_eStemFormat_Stereo = 0x00010002,
  AAX_eStemFormat_3Channels = 0x00020003,
  AAX_eStemFormat_4Channels = 0x000E0004,
  AAX_eStemFormat_5Channels = 0x00050005,
  AAX_eStemFormat_6Channels = 0x00060006,
  AAX_eStemFormat_7Channels = 0x000B0007,
  AAX_eStemFormat_8Channels = 0x000C0008,
  AAX_eStemFormat_9Channels = 0x00120009,
  AAX_eStemFormat_10Channels = 0x000D000A,
  AAX_eStemFormat_16Channels = 0x00130010,
  AAX_eStemFormat_None = 0xFF9C0000
};

/** Channels of a stem format (its low 16 bits; 0 for "none"). */
constexpr int AAX_StemFormatChannelCount(uint32_t stemFormat) noexcept
{
  return stemFormat == AAX_eStemFormat_None ? 0 : static_cast<int>(stemFormat & 0xFFFF);
}

/** Plug-in categories: only the reverb value is known and used. */
enum AAX_EPlugInCategory : uint32_t
{
  AAX_ePlugInCategory_Reverb = 8
};

/** IDs of the procedures an effect registers (known values). */
enum AAX_EProcPtrID : int32_t
{
  kAAX_ProcPtrID_Create_EffectParameters = 0,
  kAAX_ProcPtrID_Create_EffectGUI = 1
};

/** Kinds of MIDI node a component asks for (ours). */
enum AAX_EMIDINodeType : int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3
};

/** Properties of a component's process procedure (ours). */
enum AAX_EProperty : int32_t
{
  AAX_eProperty_ManufacturerID = 1,
  AAX_eProperty_ProductID = 2,
  AAX_eProperty_PlugInID_Native = 3,
  AAX_eProperty_PlugInID_AudioSuite = 4,
  AAX_eProperty_InputStemFormat = 5,
  AAX_eProperty_OutputStemFormat = 6,
  AAX_eProperty_HybridInputStemFormat = 7,
  AAX_eProperty_HybridOutputStemFormat = 8,
  AAX_eProperty_CanBypass = 9,
  AAX_eProperty_LatencyContribution = 10
};

class AAX_IEffectParameters;
class AAX_IEffectGUI;

/** The two procedures, as the host calls them after reading them back from the description (ours). */
using AAX_CCreateEffectParametersProc = AAX_IEffectParameters* (*)();
using AAX_CCreateEffectGUIProc = AAX_IEffectGUI* (*)();

/** One block for one instance, handed to a component's process procedure (ours). The host gives as many
 *  channels as the stem formats the instance was initialised with; the counts say how many there are. */
struct AAX_SProcessContext
{
  /** The instance, as made by the effect's create-effect-parameters procedure. */
  AAX_IEffectParameters* mEffect = nullptr;
  float* const* mInputs = nullptr;
  float* const* mOutputs = nullptr;
  int32_t mNumInputChannels = 0;
  int32_t mNumOutputChannels = 0;
  int32_t mNumSamples = 0;
};

/** A component's audio procedure: one block, audio thread (ours). */
using AAX_CProcessProc = void (*)(AAX_SProcessContext* context);

/** A host chunk (ours): fData holds fSize bytes. Asking for a chunk, the host gives the capacity of fData in
 *  fSize and gets back the number of bytes written. */
struct AAX_SPlugInChunk
{
  AAX_CTypeID fChunkID = 0;
  uint32_t fSize = 0;
  uint8_t* fData = nullptr;
};
