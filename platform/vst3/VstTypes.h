/*
 * Every interface header includes these aliases and constants, so integer widths, result codes,
 * enumeration values and identifier strings agree on both sides of the binary boundary. Most
 * values are single bits or small enumerations compared directly with what the host passes.
 */
#pragma once

// Basic types, result codes and constants of the VST 3 binary interface on Linux x86_64.

#include <cstdint>

namespace Steinberg
{
using int8 = char;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using tresult = int32;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using String128 = char16[128];
using CString = const char8*;
using FIDString = const char8*;
using TUID = char[16];
using TSize = int64;
using UCoord = int32;

// Linux values (the Windows build uses COM codes instead).
enum : tresult
{
  // kResultOk and kResultTrue are both 0, so either name tests for success; kNoInterface is the
  // only negative code.
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = 0,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6
};

namespace Vst
{
using ParamID = uint32;
using ParamValue = double;
using SampleRate = double;
using TSamples = int64;
using TQuarterNotes = double;
using Sample32 = float;
using Sample64 = double;
using SpeakerArrangement = uint64;
using Speaker = uint64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using KnobMode = int32;
using CtrlNumber = int16;

// The largest ParamID, with all 32 bits set.
constexpr ParamID kNoParamId = 0xFFFFFFFFu;

enum MediaTypes : int32
{
  kAudio = 0,
  kEvent = 1,
  kNumMediaTypes = 2
};

enum BusDirections : int32
{
  kInput = 0,
  kOutput = 1
};

enum BusTypes : int32
{
  kMain = 0,
  kAux = 1
};

enum BusFlags : uint32
{
  kDefaultActive = 1,
  kIsControlVoltage = 2
};

enum IoModes : int32
{
  kSimple = 0,
  kAdvanced = 1,
  kOfflineProcessing = 2
};

enum ProcessModes : int32
{
  kRealtime = 0,
  kPrefetch = 1,
  kOffline = 2
};

enum SymbolicSampleSizes : int32
{
  kSample32 = 0,
  kSample64 = 1
};

constexpr uint32 kNoTail = 0;
constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

namespace SpeakerArr
{
constexpr SpeakerArrangement kEmpty = 0;
// kMono is the single bit 19 and kStereo covers bits 0 and 1, so getChannelCount returns 1 and 2
// for them.
constexpr SpeakerArrangement kMono = 1ull << 19;
constexpr SpeakerArrangement kStereo = 0x3;

/** Channel count of an arrangement: one channel per set bit. */
constexpr int32 getChannelCount(SpeakerArrangement arr) noexcept
{
  int32 n = 0;
  // Each step clears the lowest set bit, so the loop runs once per channel. For 0x3 it goes to
  // 0x2, then 0, returning 2; kEmpty returns 0.
  for (; arr != 0; arr &= arr - 1)
    ++n;
  return n;
}
} // namespace SpeakerArr

// Distinct bits, so several changes can be reported together in one ORed value.
enum RestartFlags : int32
{
  kReloadComponent = 0x1,
  kIoChanged = 0x2,
  kParamValuesChanged = 0x4,
  kLatencyChanged = 0x8,
  kParamTitlesChanged = 0x10,
  kMidiCCAssignmentChanged = 0x20,
  kNoteExpressionChanged = 0x40,
  kIoTitlesChanged = 0x80,
  kPrefetchableSupportChanged = 0x100,
  kRoutingInfoChanged = 0x200,
  kKeyswitchChanged = 0x400,
  kParamIDMappingChanged = 0x800
};

enum KnobModes : int32
{
  kCircularMode = 0,
  kRelativCircularMode = 1,
  kLinearMode = 2
};

constexpr UnitID kRootUnitId = 0;
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;

namespace ViewType
{
constexpr const char* kEditor = "editor";
} // namespace ViewType

constexpr const char* kVstAudioEffectClass = "Audio Module Class";
constexpr const char* kVstComponentControllerClass = "Component Controller Class";
} // namespace Vst

constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

// Single-bit modifier values that combine with OR in an int16.
enum KeyModifier : int16
{
  kShiftKey = 1,
  kAlternateKey = 2,
  kCommandKey = 4,
  kControlKey = 8
};
} // namespace Steinberg
