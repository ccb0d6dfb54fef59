#pragma once

#include "VstTypes.h"

#include <cstddef>

/** The header of a program file (.fxp) as it lies in the file: every integer big-endian. The content follows
 *  at offset 56: numParams big-endian floats for 'FxCk', or a big-endian int32 size and that many chunk
 *  bytes for 'FPCh'. */
struct FxProgramHeader
{
  VstInt32 chunkMagic;
  VstInt32 byteSize;
  VstInt32 fxMagic;
  VstInt32 version;
  VstInt32 fxID;
  VstInt32 fxVersion;
  VstInt32 numParams;
  char prgName[28];
};

constexpr VstInt32 cMagic = VstFourCC("CcnK");
constexpr VstInt32 fMagic = VstFourCC("FxCk");
constexpr VstInt32 chunkPresetMagic = VstFourCC("FPCh");

static_assert(cMagic == 0x43636E4B && fMagic == 0x4678436B && chunkPresetMagic == 0x46504368);
static_assert(sizeof(FxProgramHeader) == 56);
static_assert(offsetof(FxProgramHeader, byteSize) == 4 && offsetof(FxProgramHeader, fxMagic) == 8);
static_assert(offsetof(FxProgramHeader, version) == 12 && offsetof(FxProgramHeader, fxID) == 16);
static_assert(offsetof(FxProgramHeader, fxVersion) == 20 && offsetof(FxProgramHeader, numParams) == 24);
static_assert(offsetof(FxProgramHeader, prgName) == 28);
