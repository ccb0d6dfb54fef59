#pragma once

// Indices and tags shared by the plug-in core and the editor.

/** Parameter indices. */
enum EParams
{
  kSpringsNumber = 0,
  kTime,
  kResonance,
  kBrightness,
  kDecay,
  kDensity,
  kDryWet,
  kNumParams
};

/** Messages the editor sends with SendArbitraryMsgFromUI. */
enum EMsgTags
{
  kMsgTagSendToGroup = 0,
  kMsgTagSendToAll = 1,
  kMsgTagEditBoxText = 99,
  kMsgTagLoadPreset = 101,
  kMsgTagSavePreset = 102
};
