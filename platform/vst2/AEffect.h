/*
 * Declares the VST 2 effect record and the function-pointer types stored in it, laid out byte for
 * byte as the 64-bit binary interface expects. The plug-in's entry builds an AEffect. The host
 * then drives it through dispatcher with AEffectOpcodes and through the process and parameter
 * pointers, while the plug-in calls back through audioMasterCallback. The static_asserts pin every
 * offset and the total of 192 bytes, so reordering or retyping a field fails to compile instead of
 * silently breaking hosts.
 */
#pragma once

#include "VstTypes.h"

#include <cstddef>

/* Declared ahead so the callback types below can take an AEffect pointer before the record is
   defined. */
struct AEffect;

/** The host's callback, which the plug-in calls with audioMaster opcodes. `effect` may be null (during the
 *  entry call). */
using audioMasterCallback = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                          void* ptr, float opt);
/** The plug-in's dispatcher: every eff opcode. */
using AEffectDispatcherProc = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                            void* ptr, float opt);
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                          VstInt32 sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, VstInt32 index, float parameter);
using AEffectGetParameterProc = float (*)(AEffect* effect, VstInt32 index);

/** AEffect::flags bits. */
enum VstAEffectFlags : VstInt32
{
  /* Each flag is one bit. Bits 6 and 7 are left unset, so effFlagsIsSynth is 256, not 64. */
  effFlagsHasEditor = 1 << 0,
  effFlagsHasClip = 1 << 1,
  effFlagsHasVu = 1 << 2,
  effFlagsCanMono = 1 << 3,
  effFlagsCanReplacing = 1 << 4,
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
  effFlagsNoSoundInStop = 1 << 9,
  effFlagsExtIsAsync = 1 << 10,
  effFlagsExtHasBuffer = 1 << 11,
  effFlagsCanDoubleReplacing = 1 << 12
};

/** The effect record: made by the plug-in's entry, valid at one address until effClose. */
struct AEffect
{
  /* A VstInt32 at offset 0, followed by four bytes of padding so that dispatcher lands on its
     8-byte boundary at offset 8. */
  VstInt32 magic;
  AEffectDispatcherProc dispatcher;
  /** Deprecated accumulating process; may be null. */
  AEffectProcessProc process;
  AEffectSetParameterProc setParameter;
  AEffectGetParameterProc getParameter;
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 numInputs;
  VstInt32 numOutputs;
  /* Holds VstAEffectFlags bits. Another four padding bytes follow it, putting resvd1 at 64. */
  VstInt32 flags;
  VstIntPtr resvd1;
  VstIntPtr resvd2;
  VstInt32 initialDelay;
  VstInt32 realQualities;
  VstInt32 offQualities;
  float ioRatio;
  /** The plug-in's own pointer. */
  void* object;
  /** The host's own pointer. */
  void* user;
  VstInt32 uniqueID;
  VstInt32 version;
  AEffectProcessProc processReplacing;
  AEffectProcessDoubleProc processDoubleReplacing;
  /* These 56 bytes bring the record from offset 136 to its asserted size of 192. */
  char future[56];
};

static_assert(sizeof(AEffect) == 192 && alignof(AEffect) == 8);
static_assert(offsetof(AEffect, magic) == 0 && offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16 && offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32 && offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44 && offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52 && offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, resvd1) == 64 && offsetof(AEffect, resvd2) == 72);
static_assert(offsetof(AEffect, initialDelay) == 80 && offsetof(AEffect, realQualities) == 84);
static_assert(offsetof(AEffect, offQualities) == 88 && offsetof(AEffect, ioRatio) == 92);
static_assert(offsetof(AEffect, object) == 96 && offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112 && offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120 && offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(AEffect, future) == 136);
