#pragma once

#include "aax/IPlugAAX.h"

#include <atomic>
#include <thread>
#include <vector>

/** A small plug-in on the AAX base: a list, an integer and a percentage parameter; its block multiplies
 *  the input by 1 + "Mix" / 100, so every sample shows whether a value arrived. It records the hooks the
 *  base calls and on which thread. */
class TestPlugin final : public iplug::IPlugAAX
{
public:
  struct Change
  {
    int paramIdx;
    bool onAudioThread;
    std::thread::id thread;
  };
  struct Reset
  {
    bool onAudioThread;
    double sampleRate;
    int outputs;
  };

  TestPlugin();

  /** Thread of the change. */
  void OnParamChange(int paramIdx) override;
  /** Host thread (initialise) or the audio thread (long block). */
  void OnReset() override;
  /** Host thread. */
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override;
  /** Audio thread. */
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;

  // Read by the tests once the threads that write them are done.
  std::vector<Change> mChanges;
  std::vector<Reset> mResets;
  /** Marks a reset in mEvents. */
  static constexpr int kResetEvent = -1;
  /** Each reset and block in order: kResetEvent or the block's frame count. */
  std::vector<int> mEvents;
  std::vector<int> mRestoreStarts;
};

/** While set, the test program's MakePlug throws, as a failed construction does. */
void SetMakePlugFails(bool fails);
