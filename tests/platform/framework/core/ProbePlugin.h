/*
 * Test plug-in that records the framework's calls: parameter changes, messages, idle ticks and
 * processed blocks, for tests to inspect afterwards.
 */
#pragma once

#include "IPlugTest.h"

#include <utility>
#include <vector>

// A small plug-in on the test format base that records what the framework calls.
class ProbePlugin : public iplug::IPlugTest
{
public:
  // Three parameters, a chosen number of preset slots, two channel layouts and a fixed unique ID;
  // the FXP tests expect this ID in saved files.
  static iplug::Config MakeConfig(int nPresets = 1)
  {
    iplug::Config config;
    config.nParams = 3;
    config.nPresets = nPresets;
    config.channelIOStr = "1-1 2-2";
    config.pluginName = "Probe";
    config.vendorVersion = 0x00010002;
    config.uniqueID = iplug::MakeFourCC("zOD5");
    return config;
  }

  // Parameter defaults: Mode is an enum of 3 values starting at 1, Time is 56 ms within 30 to 100,
  // and Mix is 30 %.
  explicit ProbePlugin(int nPresets = 1) : IPlugTest(iplug::InstanceInfo{}, MakeConfig(nPresets))
  {
    GetParam(0)->InitEnum("Mode", 1, 3);
    GetParam(0)->SetDisplayText(0, "A");
    GetParam(1)->InitInt("Time", 56, 30, 100, "ms");
    GetParam(2)->InitPercentage("Mix", 30);
  }

  // Records the index with the parameter's plain value at the moment of the call.
  void OnParamChange(int paramIdx) override { changes.push_back({paramIdx, GetParam(paramIdx)->Value()}); }

  bool OnMessage(int msgTag, int ctrlTag, int dataSize, const void*) override
  {
    // Stores the control tag plus the data size as one number, so tests see both in a single
    // value.
    messages.push_back({msgTag, ctrlTag + dataSize});
    return true;
  }

  void OnIdle() override { ++idleTicks; }

  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override
  {
    ++blocks;
    lastFrames = nFrames;
    // Only reads the first input sample when the block has frames.
    if (nFrames > 0)
      firstInputSample = inputs[0][0];
    for (int c = 0; c < NChannelsConnected(iplug::kOutput); ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = 0.5 * inputs[c][i] + c;
  }

  std::vector<std::pair<int, double>> changes;
  std::vector<std::pair<int, int>> messages;
  int idleTicks = 0;
  int blocks = 0;
  // -1 marks that ProcessBlock has not run yet.
  int lastFrames = -1;
  double firstInputSample = -1.;
};
