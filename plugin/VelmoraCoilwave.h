#pragma once

#include "PluginFormatBase.h"
#include "dsp/Spring.h"
#include "plugin/MainGUIHandle.h"
#include "plugin/VelmoraCoilwaveIds.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

/** The spring reverb plug-in: configuration, seven parameters, three springs, block processing, the hooks
 *  and the host state. Its base is the format chosen at build time. */
class VelmoraCoilwave : public iplug::PluginFormatBase
{
public:
  /** Frames one spring buffer holds; longer blocks are processed in slices of this size. */
  static constexpr int kMaxSliceFrames = 4096;
  static constexpr int kNumSprings = 3;
  static constexpr const char* kVersionText = "1.0.2";
  static constexpr int kEditorWidth = 800;
  static constexpr int kEditorHeight = 600;
  static constexpr int kEditorFPS = 60;

  /** Host thread that creates the instance (under the entry's creation lock). */
  explicit VelmoraCoilwave(const iplug::InstanceInfo& info);
  /** Host thread that releases the instance. */
  ~VelmoraCoilwave() override;

  /** UI thread, after the layout built a new editor. */
  void OnUIOpen() override;
  /** UI thread, when the editor closes, before its surface is destroyed. */
  void OnUIClose() override;
  /** Thread of the change: the audio thread (VST3 automation), a host thread, the UI thread. */
  void OnParamChange(int paramIdx) override;
  /** UI thread, at once from SendArbitraryMsgFromUI. */
  bool OnMessage(int msgTag, int ctrlTag, int dataSize, const void* pData) override;
  /** Host thread (save). Out of memory throws std::bad_alloc with the chunk as it was: the wrappers report
   *  it to the host, and an instance whose preset slot cannot be filled is not made. */
  bool SerializeState(iplug::IByteChunk& chunk) const override;
  /** Host thread (restore). Returns -1, changing nothing, for a chunk that holds no state of ours. */
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override;
  /** UI/timer thread, every 20 ms. */
  void OnIdle() override;
  /** Audio thread. */
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  /** Host thread while processing is stopped (or the audio thread between blocks). */
  void OnReset() override;

  // Shared between threads: every value here is atomic.
  int mSampleRate = 0;
  std::atomic<int> mNumSprings{1};
  /** Raw values of parameters 0-6 as last announced; entry 7 is the dry/wet mix 0..1. */
  std::array<std::atomic<double>, 8> mParamCache;
  /** Springs 1-3. Their settings are written only by the audio thread or while no block runs. */
  std::array<Spring, kNumSprings> mSprings;
  /** Largest output magnitude of each spring in the last block. */
  std::array<std::atomic<double>, kNumSprings> mPeaks;
  /** The editor object while an editor is open; UI thread. */
  MainGUIHandle mMainGUI;

private:
  /** Writes a parameter's value into the springs; audio thread, or no block running. */
  void ApplySpringSetting(int paramIdx, double value) noexcept;
  /** Applies the settings changed on other threads since the last block; audio thread. */
  void ApplyPendingSettings() noexcept;
  /** One bit per parameter index changed off the audio thread and not yet given to the springs. */
  std::atomic<uint32_t> mPendingSettings{0};
};
