/*
 * Turns host buffers into ProcessBlock calls. The constructor derives the channel maxima from the
 * parsed layouts, and the connected counts are kept atomic. SetBlockSize sizes the scratch stores.
 * The double entry passes host pointers straight through when every needed buffer exists;
 * otherwise it cuts the call into block-sized slices, with shared silence and discard buffers
 * standing in. The float entry always converts through the scratch stores, one block at a time.
 * Both entries mark the calling thread as this processor's audio thread for the length of the
 * call.
 */
#include "IPlugProcessor.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace iplug
{

namespace
{
// There is one pointer per thread, and IsAudioThread compares it with this, so two instances on
// one thread are told apart.
thread_local const IPlugProcessor* tAudioThreadOwner = nullptr;
} // namespace

IPlugProcessor::AudioThreadScope::AudioThreadScope(const IPlugProcessor& processor) noexcept
    : mPrevious(tAudioThreadOwner)
{
  tAudioThreadOwner = &processor;
}

IPlugProcessor::AudioThreadScope::~AudioThreadScope()
{
  tAudioThreadOwner = mPrevious;
}

bool IPlugProcessor::IsAudioThread() const noexcept
{
  return tAudioThreadOwner == this;
}

IPlugProcessor::IPlugProcessor(const Config& config) : mLatency(config.latency)
{
  ParseChannelIOStr(config.channelIOStr, mIOConfigs);
  for (const auto& io : mIOConfigs)
  {
    // The maximum is the largest total over all layouts: "1-1 2-2" gives 2 inputs and 2 outputs,
    // before the cap below.
    mMaxChannels[kInput] = std::max(mMaxChannels[kInput], io.GetTotalNChannels(kInput));
    mMaxChannels[kOutput] = std::max(mMaxChannels[kOutput], io.GetTotalNChannels(kOutput));
  }
  mMaxChannels[kInput] = std::min(mMaxChannels[kInput], kMaxChannels);
  mMaxChannels[kOutput] = std::min(mMaxChannels[kOutput], kMaxChannels);
  mChannelsConnected[kInput].store(mMaxChannels[kInput]);
  mChannelsConnected[kOutput].store(mMaxChannels[kOutput]);
  // This makes the scratch stores; later calls reallocate only when the size changes.
  SetBlockSize(kDefaultBlockSize);
}

void IPlugProcessor::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
  // Without a plug-in of its own the processor passes its inputs through.
  for (int c = 0; c < NChannelsConnected(kOutput); ++c)
  {
    // An in-place buffer is not copied; memmove tolerates overlapping ranges.
    if (outputs[c] != inputs[c])
      std::memmove(outputs[c], inputs[c], sizeof(sample) * static_cast<size_t>(std::max(nFrames, 0)));
  }
}

bool IPlugProcessor::LegalIO(int nInputs, int nOutputs) const noexcept
{
  for (const auto& io : mIOConfigs)
  {
    // Only totals are compared, so the layout "1.1-2" makes 2 inputs and 2 outputs legal.
    if (io.GetTotalNChannels(kInput) == nInputs && io.GetTotalNChannels(kOutput) == nOutputs)
      return true;
  }
  return false;
}

void IPlugProcessor::SetBlockSize(int blockSize)
{
  if (blockSize < 1)
    return;
  if (blockSize != mBlockSize)
  {
    const auto frames = static_cast<size_t>(blockSize);
    // Each store holds kMaxChannels stripes of one block each, handed out per channel in the float
    // path.
    mInputStore.assign(frames * kMaxChannels, 0.);
    mOutputStore.assign(frames * kMaxChannels, 0.);
    mSilence.assign(frames, 0.);
    mDiscard.assign(frames, 0.);
  }
  mBlockSize = blockSize;
}

void IPlugProcessor::SetChannelConnections(ERoute direction, int nConnected) noexcept
{
  // The request is clamped to the layout maximum: with a maximum of 2, asking for 6 connects 2.
  mChannelsConnected[direction].store(std::clamp(nConnected, 0, mMaxChannels[direction]));
}

void IPlugProcessor::ProcessSlice(double** inputs, double** outputs, int offset, int nFrames,
                                  bool substitute) noexcept
{
  const int nIn = NChannelsConnected(kInput);
  const int nOut = NChannelsConnected(kOutput);
  // There is always at least one pointer, so in[0] and out[0] are set even when nothing is
  // connected.
  const int nPointers = std::max(std::max(nIn, nOut), 1);
  std::array<double*, kMaxChannels> in{};
  std::array<double*, kMaxChannels> out{};
  for (int c = 0; c < nPointers; ++c)
  {
    double* hostIn = (inputs != nullptr && c < nIn) ? inputs[c] : nullptr;
    double* hostOut = (outputs != nullptr && c < nOut) ? outputs[c] : nullptr;
    if (substitute)
    {
      // One silence buffer serves every missing input, and one discard buffer every missing
      // output. Both are a block long, so nFrames must not exceed the block size, which the
      // slicing in ProcessBuffers ensures.
      std::fill_n(mSilence.begin(), nFrames, 0.);
      in[static_cast<size_t>(c)] = hostIn ? hostIn + offset : mSilence.data();
      out[static_cast<size_t>(c)] = hostOut ? hostOut + offset : mDiscard.data();
    }
    else
    {
      // This path is taken only after ProcessBuffers has checked that every connected pointer is
      // present.
      in[static_cast<size_t>(c)] = hostIn + offset;
      out[static_cast<size_t>(c)] = hostOut + offset;
    }
  }
  ProcessBlock(in.data(), out.data(), nFrames);
}

void IPlugProcessor::ProcessBuffers(double** inputs, double** outputs, int nFrames) noexcept
{
  AudioThreadScope scope(*this);
  if (nFrames < 0)
    nFrames = 0;
  const int nIn = NChannelsConnected(kInput);
  const int nOut = NChannelsConnected(kOutput);
  // The plug-in always reads input 0, so with no input connected it gets the silent stand-in.
  bool complete = nIn >= std::max(nOut, 1) && inputs != nullptr && (outputs != nullptr || nOut == 0);
  for (int c = 0; complete && c < nIn; ++c)
    complete = inputs[c] != nullptr;
  for (int c = 0; complete && c < nOut; ++c)
    complete = outputs[c] != nullptr;
  // The complete path makes one ProcessBlock call over all nFrames, whatever the block size.
  if (complete)
  {
    ProcessSlice(inputs, outputs, 0, nFrames, false);
    return;
  }
  // Some buffers have to be stood in for: slices that fit the stand-ins.
  int done = 0;
  // The do-while makes at least one call, with 0 frames when nFrames is 0. With 1200 frames and a
  // block of 512, the slices are 512, 512 and 176.
  do
  {
    const int n = std::min(nFrames - done, mBlockSize);
    ProcessSlice(inputs, outputs, done, n, true);
    done += n;
  } while (done < nFrames);
}

void IPlugProcessor::ProcessBuffers(float** inputs, float** outputs, int nFrames) noexcept
{
  constexpr double kHighestFloat = std::numeric_limits<float>::max();
  constexpr double kLowestFloat = -kHighestFloat;
  AudioThreadScope scope(*this);
  if (nFrames < 0)
    nFrames = 0;
  const int nIn = NChannelsConnected(kInput);
  const int nOut = NChannelsConnected(kOutput);
  const auto block = static_cast<size_t>(mBlockSize);
  std::array<double*, kMaxChannels> in{};
  std::array<double*, kMaxChannels> out{};
  for (size_t c = 0; c < kMaxChannels; ++c)
  {
    in[c] = mInputStore.data() + c * block;
    out[c] = mOutputStore.data() + c * block;
  }
  int done = 0;
  do
  {
    const int n = std::min(nFrames - done, mBlockSize);
    // Inputs beyond the connected count are filled with zeros: with 1 input and 2 outputs, in[1]
    // reads silence.
    for (int c = 0; c < std::max(std::max(nIn, nOut), 1); ++c)
    {
      const float* hostIn = (inputs != nullptr && c < nIn) ? inputs[c] : nullptr;
      double* dst = in[static_cast<size_t>(c)];
      for (int i = 0; i < n; ++i)
        dst[i] = hostIn ? static_cast<double>(hostIn[done + i]) : 0.;
    }
    ProcessBlock(in.data(), out.data(), n);
    for (int c = 0; c < nOut; ++c)
    {
      float* hostOut = outputs != nullptr ? outputs[c] : nullptr;
      // A missing output pointer is skipped, and that channel's result is discarded.
      if (hostOut == nullptr)
        continue;
      const double* src = out[static_cast<size_t>(c)];
      // A sample beyond the float range (loud finite input can get there) would reach the host as Inf.
      for (int i = 0; i < n; ++i)
        hostOut[done + i] = static_cast<float>(std::clamp(src[i], kLowestFloat, kHighestFloat));
    }
    done += n;
  } while (done < nFrames);
}

} // namespace iplug
