#include "TestPlugin.h"

namespace
{
iplug::Config MakeConfig()
{
  iplug::Config c;
  c.nParams = 3;
  c.nPresets = 1;
  c.channelIOStr = "1-1 2-2";
  c.pluginName = "TestPlugin";
  c.productName = "TestPlugin";
  c.mfrName = "Tests";
  c.vendorVersion = 0x00010000;
  return c;
}
} // namespace

TestPlugin::TestPlugin() : IPlugVST3(iplug::InstanceInfo{}, MakeConfig())
{
  mChanges.reserve(1024);
  mBlockSizes.reserve(1024);
  GetParam(0)->InitEnum("Mode", 1, 3);
  GetParam(0)->SetDisplayText(0, "One");
  GetParam(0)->SetDisplayText(1, "Two");
  GetParam(0)->SetDisplayText(2, "Three");
  GetParam(1)->InitInt("Time", 56, 30, 100, "ms");
  GetParam(2)->InitPercentage("Mix", 30.);
}

void TestPlugin::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  if (mBlockSizes.size() < mBlockSizes.capacity())
    mBlockSizes.push_back(nFrames);
  const double gain = 1.0 + GetParam(2)->Value() / 100.0;
  for (int c = 0; c < NChannelsConnected(iplug::kOutput); ++c)
    for (int i = 0; i < nFrames; ++i)
      outputs[c][i] = inputs[c][i] * gain;
}
