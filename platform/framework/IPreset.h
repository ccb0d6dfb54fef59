#pragma once

#include "IByteChunk.h"

#include <string>

namespace iplug
{

/** One preset slot: whether it is in use, its name and the state that SerializeState wrote into it. */
struct IPreset
{
  /** Longest name that reaches an fxp file. */
  static constexpr int kMaxNameLength = 27;

  bool mInitialized = false;
  std::string mName;
  IByteChunk mChunk;
};

} // namespace iplug
