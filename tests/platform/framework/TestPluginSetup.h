#pragma once

// What the format bases' small test plug-ins share: their configuration, three parameters (a list, an
// integer and a percentage) and a block that multiplies the input by 1 + "Mix" / 100, so every sample
// shows whether a value arrived.
#include "IPlugAPIBase.h"

namespace testplugin
{
inline iplug::Config MakeConfig()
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

inline void InitParams(iplug::IPlugAPIBase& plugin)
{
  plugin.GetParam(0)->InitEnum("Mode", 1, 3);
  plugin.GetParam(0)->SetDisplayText(0, "One");
  plugin.GetParam(0)->SetDisplayText(1, "Two");
  plugin.GetParam(0)->SetDisplayText(2, "Three");
  plugin.GetParam(1)->InitInt("Time", 56, 30, 100, "ms");
  plugin.GetParam(2)->InitPercentage("Mix", 30.);
}

/** Audio thread. */
inline void ProcessBlock(iplug::IPlugAPIBase& plugin, iplug::sample** inputs, iplug::sample** outputs,
                         int nFrames)
{
  const double gain = 1.0 + plugin.GetParam(2)->Value() / 100.0;
  for (int c = 0; c < plugin.NChannelsConnected(iplug::kOutput); ++c)
    for (int i = 0; i < nFrames; ++i)
      outputs[c][i] = inputs[c][i] * gain;
}
} // namespace testplugin
