#pragma once

#include <atomic>
#include <thread>

namespace vchost
{
class HostedPlugin;

/** Plays the built-in test signal through a started plug-in over and over, at the pace of real time, on an
 *  audio thread of its own, until it is stopped or goes. */
class LoopPlayer
{
public:
  explicit LoopPlayer(HostedPlugin& plugin, int sampleRate = 48000, int blockSize = 512);
  ~LoopPlayer() { Stop(); }
  LoopPlayer(const LoopPlayer&) = delete;
  LoopPlayer& operator=(const LoopPlayer&) = delete;

  void Stop();

private:
  void Play(int sampleRate, int blockSize);

  HostedPlugin& mPlugin;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};
} // namespace vchost
