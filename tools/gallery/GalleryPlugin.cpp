/*
 * Sets up the gallery's test plug-in with a 2-2 channel configuration, one preset and four
 * parameters of different kinds, all initialised in the constructor. A host-style setter pushes a
 * value into a parameter and then out to its bound controls. Messages are accepted and dropped,
 * and the audio callback does nothing.
 */
#include "GalleryPlugin.h"

#include "IParam.h"

#include <string>

namespace
{
iplug::Config MakeConfig()
{
  iplug::Config config;
  config.nParams = GalleryPlugin::kNumParams;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "Gallery";
  config.uniqueID = iplug::MakeFourCC("zGal");
  return config;
}
} // namespace

GalleryPlugin::GalleryPlugin() : IPlugTest(iplug::InstanceInfo{}, MakeConfig())
{
  GetParam(kMix)->InitPercentage("Mix", 30.);
  GetParam(kTime)->InitInt("Time", 56, 30, 100, "ms");
  GetParam(kSwitch)->InitEnum("Switch", 0, 2);
  GetParam(kSwitch)->SetDisplayText(0, "off");
  GetParam(kSwitch)->SetDisplayText(1, "on");
  GetParam(kScene)->InitEnum("Scene", 0, 9);
  // Entries are numbered from 0 and names from 1, so entry 0 reads "Scene 1" and entry 8 reads
  // "Scene 9".
  for (int i = 0; i < 9; ++i)
    GetParam(kScene)->SetDisplayText(i, ("Scene " + std::to_string(i + 1)).c_str());
}

bool GalleryPlugin::OnMessage(int, int, int, const void*)
{
  return true;
}

void GalleryPlugin::ProcessBlock(iplug::sample**, iplug::sample**, int) {}

void GalleryPlugin::SetParamFromHost(int paramIdx, double value)
{
  GetParam(paramIdx)->Set(value);
  SendParameterValueFromDelegate(paramIdx, value, false);
}
