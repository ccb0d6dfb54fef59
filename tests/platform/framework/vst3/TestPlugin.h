#pragma once

#include "vst3/IPlugVST3.h"

#include <atomic>
#include <vector>

/** A small plug-in on the VST3 base: a list, an integer and a percentage parameter; its block adds the
 *  "Mix" percentage of the input to the input, so every sample shows whether a value arrived. */
class TestPlugin final : public iplug::IPlugVST3
{
public:
  TestPlugin();

  void OnParamChange(int paramIdx) override { mChanges.push_back(paramIdx); }
  void OnReset() override { mResets.fetch_add(1); }
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;

  std::vector<int> mChanges;
  std::atomic<int> mResets{0};
  std::vector<int> mBlockSizes;
};
