/*
 * The constructor starts a thread that feeds the test signal through the plug-in block by block at
 * real-time pace. Stop raises an atomic flag that the loop checks once per block, then joins, so
 * it returns after at most one more block and sleep.
 */
#include "LoopPlayer.h"

#include "HostedPlugin.h"
#include "TestSignal.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace vchost
{

LoopPlayer::LoopPlayer(HostedPlugin& plugin, int sampleRate, int blockSize) : mPlugin(plugin)
{
  mThread = std::thread([this, sampleRate, blockSize] { Play(sampleRate, blockSize); });
}

void LoopPlayer::Stop()
{
  mStop.store(true);
  if (mThread.joinable())
    mThread.join();
}

void LoopPlayer::Play(int sampleRate, int blockSize)
{
  const int channels = mPlugin.Channels();
  const WavFile signal = TestSignal::Make(sampleRate, channels, 3.0);
  std::vector<std::vector<float>> in(static_cast<size_t>(channels), std::vector<float>(blockSize));
  std::vector<std::vector<float>> out = in;
  std::vector<float*> inPtr, outPtr;
  for (int c = 0; c < channels; ++c)
  {
    inPtr.push_back(in[static_cast<size_t>(c)].data());
    outPtr.push_back(out[static_cast<size_t>(c)].data());
  }
  // Block length in microseconds, e.g. 512 frames at 48000 Hz gives 10666. Sleeping until an
  // absolute next time keeps the lateness of one block from adding up over many.
  const auto blockTime = std::chrono::microseconds(static_cast<long long>(1e6 * blockSize / sampleRate));
  auto next = std::chrono::steady_clock::now();
  size_t pos = 0;
  while (!mStop.load())
  {
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < blockSize; ++i)
        in[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<float>(
            signal.channels[static_cast<size_t>(c)][(pos + static_cast<size_t>(i)) % signal.Frames()]);
    // The read position wraps modulo the signal's frame count, so the 3-second signal repeats.
    pos = (pos + static_cast<size_t>(blockSize)) % signal.Frames();
    mPlugin.Process(inPtr.data(), outPtr.data(), blockSize);
    next += blockTime;
    std::this_thread::sleep_until(next);
  }
}

} // namespace vchost
