/*
 * Declares the VST 3 audio-processing interface and the plain structs passed through it. The host
 * fills ProcessSetup for setupProcessing. For each process call it fills a ProcessData that points
 * at arrays of AudioBusBuffers. IAudioProcessor's pure virtual methods follow FUnknown's three in
 * vtable order. The static_asserts pin each struct's size and offsets.
 */
#pragma once

#include "FUnknown.h"
#include "ProcessContext.h"

#include <cstddef>

namespace Steinberg::Vst
{
// Used only through pointers in ProcessData, so forward declarations are enough.
class IParameterChanges;
class IEventList;

struct ProcessSetup
{
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  // The three int32 fields end at byte 12. Four padding bytes put sampleRate at 16, giving 24
  // bytes.
  SampleRate sampleRate;
};

/** One bus of a block: numChannels pointers to 32- or 64-bit samples. */
struct AudioBusBuffers
{
  int32 numChannels;
  uint64 silenceFlags;
  // One pointer shared by both sample widths. The struct itself does not record which member is
  // live.
  union
  {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

struct ProcessData
{
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  // The five int32 fields end at byte 20, so padding to 24 precedes the first of seven pointers,
  // which end at 80.
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

class IAudioProcessor : public FUnknown
{
public:
  // Declaration order fixes the vtable slot. Moving or inserting a method shifts every later slot
  // that hosts call.
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                     int32 numOuts) = 0;
  virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
  virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 getLatencySamples() = 0;
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData& data) = 0;
  virtual uint32 getTailSamples() = 0;

  VC_VST3_IID(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D)
};

static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(offsetof(ProcessSetup, symbolicSampleSize) == 4 &&
              offsetof(ProcessSetup, maxSamplesPerBlock) == 8);
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8);
static_assert(offsetof(ProcessData, inputs) == 24 && offsetof(ProcessData, outputs) == 32);
static_assert(offsetof(ProcessData, inputParameterChanges) == 40 &&
              offsetof(ProcessData, outputEvents) == 64);
static_assert(offsetof(ProcessData, processContext) == 72);
static_assert(offsetof(ProcessData, numSamples) == 8 && offsetof(ProcessData, numInputs) == 12);
static_assert(offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, outputParameterChanges) == 48);
static_assert(offsetof(ProcessData, inputEvents) == 56);
} // namespace Steinberg::Vst
