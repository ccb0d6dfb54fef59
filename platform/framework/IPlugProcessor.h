#pragma once

#include "Config.h"
#include "IOConfig.h"
#include "IPlugConstants.h"

#include <array>
#include <atomic>
#include <vector>

namespace iplug
{

/** The processing part of a plug-in: sample rate, block size, channel connections, and the per-block entry
 *  (ProcessBuffers) that a format wrapper calls with the host's 32- or 64-bit buffers. Buffers for the
 *  conversion are allocated when the block size is set, never per block. */
class IPlugProcessor
{
public:
  /** Most channels a bus layout may have on one side. */
  static constexpr int kMaxChannels = 8;

  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor() = default;
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  /** One block of 64-bit samples; an input buffer exists for every output channel index. Audio thread. */
  virtual void ProcessBlock(sample** inputs, sample** outputs, int nFrames);
  /** Around sample-rate and block-size changes, never during ProcessBlock. Host thread (or the audio
   *  thread between blocks, where a format says so). */
  virtual void OnReset() {}

  // Read by the plug-in.
  double GetSampleRate() const noexcept { return mSampleRate.load(std::memory_order_relaxed); }
  int GetBlockSize() const noexcept { return mBlockSize; }
  int NChannelsConnected(ERoute direction) const noexcept
  {
    return mChannelsConnected[direction].load(std::memory_order_relaxed);
  }
  int MaxNChannels(ERoute direction) const noexcept { return mMaxChannels[direction]; }
  int GetLatency() const noexcept { return mLatency; }
  int GetTailSize() const noexcept { return mTailSize.load(std::memory_order_relaxed); }
  void SetTailSize(int samples) noexcept { mTailSize.store(samples, std::memory_order_relaxed); }
  const std::vector<IOConfig>& GetIOConfigs() const noexcept { return mIOConfigs; }
  /** True if some layout of the channel-I/O text has exactly these totals. */
  bool LegalIO(int nInputs, int nOutputs) const noexcept;

  // Called by a format wrapper while processing is stopped (host thread).
  void SetSampleRate(double sampleRate) noexcept { mSampleRate.store(sampleRate, std::memory_order_relaxed); }
  /** Allocates the conversion buffers for blocks of this many frames (values below 1 are ignored). */
  void SetBlockSize(int blockSize);
  /** Number of host channels wired on one side, clamped to 0 .. MaxNChannels. */
  void SetChannelConnections(ERoute direction, int nConnected) noexcept;

  /** The per-block entry for wrappers, audio thread. Null channel pointers and inputs missing for an output
   *  index read as silence; null outputs are discarded. A block longer than the set block size is passed in
   *  slices when buffers have to be substituted or converted; nothing allocates. */
  void ProcessBuffers(double** inputs, double** outputs, int nFrames) noexcept;
  void ProcessBuffers(float** inputs, float** outputs, int nFrames) noexcept;

  /** Marks the calling thread as this processor's audio thread while it lives. A wrapper opens one around
   *  its whole host process call, so that parameter changes it applies before the block count as made on the
   *  audio thread. Nests. */
  class AudioThreadScope
  {
  public:
    explicit AudioThreadScope(const IPlugProcessor& processor) noexcept;
    ~AudioThreadScope();
    AudioThreadScope(const AudioThreadScope&) = delete;
    AudioThreadScope& operator=(const AudioThreadScope&) = delete;

  private:
    const IPlugProcessor* mPrevious;
  };

  /** True inside an AudioThreadScope (or ProcessBuffers) of this processor on the calling thread. */
  bool IsAudioThread() const noexcept;

private:
  void ProcessSlice(double** inputs, double** outputs, int offset, int nFrames, bool substitute) noexcept;

  std::vector<IOConfig> mIOConfigs;
  std::array<int, 2> mMaxChannels{0, 0};
  std::array<std::atomic<int>, 2> mChannelsConnected{};
  std::atomic<double> mSampleRate{kDefaultSampleRate};
  int mBlockSize = 0;
  int mLatency = 0;
  std::atomic<int> mTailSize{0};

  // Conversion and substitution buffers, mBlockSize frames each.
  std::vector<double> mInputStore;
  std::vector<double> mOutputStore;
  std::vector<double> mSilence;
  std::vector<double> mDiscard;
};

} // namespace iplug
