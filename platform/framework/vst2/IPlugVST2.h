#pragma once

#include "IPlugAPIBase.h"
#include "IPlugVST2Editor.h"
#include "vst2/AEffect.h"
#include "vst2/VstSpeakerArrangement.h"

#include <array>
#include <atomic>

namespace iplug
{

/** The VST2 format base: owns the effect record the host receives and answers its dispatcher, parameter and
 *  process calls; reaches the host through the callback the entry put into the instance information.
 *
 *  The host keeps the parameters itself (no chunks): its normalised values, their names and texts, and one
 *  program per preset slot. effClose deletes the object, record included.
 *
 *  Threads: the dispatcher is called on the host's UI thread (effMainsChanged, effSetSampleRate and
 *  effSetBlockSize on a host thread while no block runs), setParameter and getParameter on any thread,
 *  processReplacing and processDoubleReplacing on the audio thread. A rate or block size given while the
 *  effect is switched on waits until it is switched off, so no reset meets a running block. */
class IPlugVST2 : public IPlugAPIBase
{
public:
  /** Preallocation for longer announced blocks stops here; longer blocks are processed in slices. */
  static constexpr int kMaxPreparedBlockSize = 1 << 16;

  IPlugVST2(const InstanceInfo& info, const Config& config);

  /** The record the host receives; valid at this address until effClose. */
  AEffect* GetAEffect() noexcept { return &mAEffect; }

  /** Calls the host with this instance's record; 0 without a host. Any thread. */
  VstIntPtr CallHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.f) noexcept;

  // The plug-in's edits reach the host as begin-edit, automate and end-edit. UI thread.
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChange(int paramIdx) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  /** A preset file was loaded: the host reads the values and names again. Thread of the load. */
  void InformHostOfPresetChange() override;

private:
  // The record's entries.
  static VstIntPtr Dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt);
  static void SetParameter(AEffect* effect, VstInt32 index, float value);
  static float GetParameter(AEffect* effect, VstInt32 index);
  static void ProcessReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
  static void ProcessDoubleReplacing(AEffect* effect, double** inputs, double** outputs,
                                     VstInt32 sampleFrames);

  /** Every opcode but effClose. */
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  /** The opcodes about one parameter; 0 for an index that names none. */
  VstIntPtr DispatchParameter(VstInt32 opcode, int paramIdx, void* ptr);
  /** effOpen: who the host is, then every parameter announced. */
  void Open();
  /** effSetSampleRate, effSetBlockSize: a reset at once while off, else when switched off. */
  void SetRate(double sampleRate);
  void SetMaxBlockSize(VstIntPtr blockSize);
  /** effMainsChanged: off resets. */
  void SwitchMains(bool on);
  /** Takes the announced rate and block size, then OnReset. Host thread, no block running. */
  void Reset();
  bool SetSpeakerArrangement(const VstSpeakerArrangement* in, const VstSpeakerArrangement* out) noexcept;
  bool FillPinProperties(bool input, int pin, void* ptr) const noexcept;
  VstIntPtr CanDo(const char* capability) const noexcept;
  template <class T>
  void ProcessAudio(T** inputs, T** outputs, VstInt32 nFrames) noexcept;

  AEffect mAEffect{};
  audioMasterCallback mHostCallback = nullptr;
  IPlugVST2Editor mEditor;
  /** Channels per side of the accepted speaker arrangement; the audio thread applies it per block. */
  std::atomic<int> mChannels{2};
  std::array<VstSpeakerArrangement, 2> mArrangements{};
  std::atomic<bool> mMainsOn{false};
  /** Up once OnReset has run (the host gave a rate or block size, or switched off); blocks before are silent.
   */
  std::atomic<bool> mResetDone{false};
  // The rate and block size the host announced last, in effect from the next reset. Host thread.
  double mHostRate = GetSampleRate();
  int mHostBlockSize = GetBlockSize();
};

} // namespace iplug
