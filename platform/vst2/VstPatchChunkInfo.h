/*
 * Declares the 64-byte record describing a bank or program before the host loads it: four VstInt32
 * fields at offsets 0 to 12, then 48 bytes of future space.
 */
#pragma once

#include "VstTypes.h"

#include <cstddef>

/** What the host is about to load (effBeginLoadBank, effBeginLoadProgram). */
struct VstPatchChunkInfo
{
  VstInt32 version;
  VstInt32 pluginUniqueID;
  VstInt32 pluginVersion;
  VstInt32 numElements;
  char future[48];
};

static_assert(sizeof(VstPatchChunkInfo) == 64);
static_assert(offsetof(VstPatchChunkInfo, pluginUniqueID) == 4 &&
              offsetof(VstPatchChunkInfo, pluginVersion) == 8);
static_assert(offsetof(VstPatchChunkInfo, numElements) == 12 && offsetof(VstPatchChunkInfo, future) == 16);
