#pragma once

#include "IPlugTest.h"

/** The plug-in behind each picture of the gallery: a few parameters of the kinds the controls show, and a
 *  message hook that takes what the controls send. No audio. */
class GalleryPlugin : public iplug::IPlugTest
{
public:
  enum
  {
    kMix = 0, // 0..100 %
    kTime,    // 30..100 ms
    kSwitch,  // two values, "off" and "on"
    kScene,   // nine entries "Scene 1" .. "Scene 9"
    kNumParams
  };

  GalleryPlugin();

  /** Takes every message (link flags, edited texts, entry names) and keeps none. UI thread. */
  bool OnMessage(int msgTag, int ctrlTag, int dataSize, const void* pData) override;
  /** Never called: the gallery processes no audio. */
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;

  /** Sets a parameter as a host would: the value, then every control bound to it. UI thread. */
  void SetParamFromHost(int paramIdx, double value);
};
