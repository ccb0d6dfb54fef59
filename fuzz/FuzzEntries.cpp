/*
 * Checks the state and fxp readers against one shared plug-in. A refused input must leave every
 * value unchanged, an accepted one must leave parameters in range, and restored state must write
 * and read back unchanged. Any broken check prints its reason and aborts.
 */
#include "FuzzEntries.h"

#include "plugin/VelmoraCoilwave.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

void Require(bool condition, const char* what)
{
  if (!condition)
  {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// One instance for all inputs (building springs is costly); parameters go back to their defaults first.
VelmoraCoilwave& Plugin()
{
  // Made on the first call and kept afterwards. Every call then resets all parameters to their
  // defaults.
  static auto plug = std::make_unique<VelmoraCoilwave>(iplug::InstanceInfo{});
  for (int i = 0; i < plug->NParams(); ++i)
    plug->GetParam(i)->SetToDefault();
  return *plug;
}

void RequireParametersInRange(VelmoraCoilwave& plug)
{
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const iplug::IParam* param = plug.GetParam(i);
    const double v = param->Value();
    Require(!std::isnan(v), "parameter is NaN");
    Require(v >= param->GetMin() && v <= param->GetMax(), "parameter outside its range");
    // A stepped value must be an exact multiple of its step.
    Require(!param->GetStepped() || std::fmod(v, param->GetStep()) == 0., "stepped parameter off its step");
  }
  Require(plug.mNumSprings.load() >= 1 && plug.mNumSprings.load() <= 3, "spring count outside 1..3");
  const double mix = plug.mParamCache[7].load();
  Require(mix >= 0. && mix <= 1., "mix outside 0..1");
}

} // namespace

int FuzzStateChunk(const uint8_t* data, size_t size)
{
  VelmoraCoilwave& plug = Plugin();
  double defaults[kNumParams];
  for (int i = 0; i < kNumParams; ++i)
    defaults[i] = plug.GetParam(i)->Value();
  iplug::IByteChunk chunk;
  chunk.PutBytes(data, static_cast<int>(size));
  // The result is the position just past what was read, or -1 when the state is refused.
  const int position = plug.UnserializeState(chunk, 0);
  if (size < 4)
  {
    // Fewer than four bytes cannot hold the leading length.
    Require(position == -1, "short chunk must give -1");
  }
  else if (position != -1)
  {
    int32_t length = 0;
    // The first four bytes are read as a native-order length. An accepted read must end exactly
    // after the text, so a length of 10 must give position 14.
    std::memcpy(&length, data, 4);
    Require(length >= 1 && position == 4 + static_cast<int64_t>(length), "position is not past the text");
    Require(position <= static_cast<int64_t>(size), "position past the chunk");
  }
  if (position == -1)
  {
    for (int i = 0; i < kNumParams; ++i)
      Require(plug.GetParam(i)->Value() == defaults[i], "refused state changed a value");
  }
  RequireParametersInRange(plug);

  // What was restored writes and reads back unchanged.
  iplug::IByteChunk again;
  Require(plug.SerializeState(again), "state not written");
  double before[kNumParams];
  for (int i = 0; i < kNumParams; ++i)
    before[i] = plug.GetParam(i)->Value();
  // Reading its own chunk must consume all of it.
  Require(plug.UnserializeState(again, 0) == again.Size(), "own state not read back");
  for (int i = 0; i < kNumParams; ++i)
    Require(plug.GetParam(i)->Value() == before[i], "own state changed a value");
  return 0;
}

int FuzzFxpFile(const uint8_t* data, size_t size)
{
  VelmoraCoilwave& plug = Plugin();
  double before[kNumParams];
  for (int i = 0; i < kNumParams; ++i)
    before[i] = plug.GetParam(i)->Value();
  const bool loaded = plug.LoadPresetFromFXPData(data, size);
  if (!loaded)
  {
    for (int i = 0; i < kNumParams; ++i)
      Require(plug.GetParam(i)->Value() == before[i], "refused file changed a value");
    return 0;
  }
  // After an accepted load, the reset hook runs as for a preset recall before the checks.
  plug.OnParamReset(iplug::kPresetRecall);
  RequireParametersInRange(plug);
  const std::vector<uint8_t> written = plug.MakeFXPData();
  // A file written after any accepted load must always be 84 bytes long.
  Require(written.size() == 84, "fxp file is not 84 bytes");
  return 0;
}
