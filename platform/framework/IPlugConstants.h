#pragma once

namespace iplug
{

/** Sample type of every processing call. */
using sample = double;

/** Kind of a parameter. */
enum EParamType
{
  kTypeNone,
  kTypeBool,
  kTypeInt,
  kTypeEnum,
  kTypeDouble
};

/** Unit kind that hosts see. */
enum EParamUnit
{
  kUnitPercentage,
  kUnitCustom
};

/** Direction of a bus or channel. */
enum ERoute
{
  kInput = 0,
  kOutput = 1
};

/** Host identity, derived from the host's product name. */
enum EHost
{
  kHostUninit = -1,
  kHostUnknown = 0,
  kHostLogic
};

/** What the plug-in is to a host. */
enum EIPlugPluginType
{
  kEffect = 0,
  kInstrument = 1,
  kMIDIEffect = 2
};

/** A channel index, bus count or block size that means "none". */
inline constexpr int kNoParameter = -1;

/** A four-character code as one big-endian word: MakeFourCC("Nolk") == 0x4E6F6C6B. */
constexpr int MakeFourCC(const char (&code)[5]) noexcept
{
  return static_cast<int>((static_cast<unsigned>(static_cast<unsigned char>(code[0])) << 24) |
                          (static_cast<unsigned>(static_cast<unsigned char>(code[1])) << 16) |
                          (static_cast<unsigned>(static_cast<unsigned char>(code[2])) << 8) |
                          static_cast<unsigned>(static_cast<unsigned char>(code[3])));
}

/** Block size assumed until a host announces one. */
inline constexpr int kDefaultBlockSize = 512;

/** Sample rate assumed until a host announces one. */
inline constexpr double kDefaultSampleRate = 44100.0;

/** Host state larger than this is not a plug-in's: format bases refuse it rather than hold it in memory. */
inline constexpr int kMaxStateBytes = 16 * 1024 * 1024;

} // namespace iplug
