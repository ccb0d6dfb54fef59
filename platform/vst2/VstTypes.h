#pragma once

// Basic types and constants of the VST 2.4 binary interface on Linux x86_64. The interface is plain C: every
// name lives in the global namespace, as hosts and plug-ins written against it expect.

#include <cstdint>

using VstInt16 = std::int16_t;
using VstInt32 = std::int32_t;
/** The dispatcher's and the host callback's `value` argument and result: pointer-sized. */
using VstIntPtr = std::intptr_t;

static_assert(sizeof(VstIntPtr) == 8 && sizeof(void*) == 8, "the declarations are for 64-bit Linux");

/** A four-character code as the interface writes it: the first character in the most significant byte. */
constexpr VstInt32 VstFourCC(const char (&code)[5]) noexcept
{
  return static_cast<VstInt32>((static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                               (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                               (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])));
}

/** The effect record's magic number, 'VstP'. */
constexpr VstInt32 kEffectMagic = VstFourCC("VstP");
static_assert(kEffectMagic == 0x56737450);

/** The interface version both sides answer (effGetVstVersion, audioMasterVersion). */
constexpr VstInt32 kVstVersion = 2400;

/** Buffer sizes of the string opcodes, terminating zero included. */
enum VstStringConstants : VstInt32
{
  kVstMaxProgNameLen = 24,
  kVstMaxParamStrLen = 8,
  kVstMaxVendorStrLen = 64,
  kVstMaxProductStrLen = 64,
  kVstMaxEffectNameLen = 32,
  kVstMaxNameLen = 64,
  kVstMaxLabelLen = 64,
  kVstMaxShortLabelLen = 8,
  kVstMaxCategLabelLen = 24,
  kVstMaxFileNameLen = 100
};

/** The effGetPlugCategory answers. */
enum VstPlugCategory : VstInt32
{
  kPlugCategUnknown = 0,
  kPlugCategEffect = 1,
  kPlugCategSynth = 2,
  kPlugCategAnalysis = 3,
  kPlugCategMastering = 4,
  kPlugCategSpacializer = 5,
  kPlugCategRoomFx = 6,
  kPlugSurroundFx = 7,
  kPlugCategRestoration = 8,
  kPlugCategOfflineProcess = 9,
  kPlugCategShell = 10,
  kPlugCategGenerator = 11,
  kPlugCategMaxCount = 12
};

/** effSetProcessPrecision values. */
enum VstProcessPrecision : VstInt32
{
  kVstProcessPrecision32 = 0,
  kVstProcessPrecision64 = 1
};
