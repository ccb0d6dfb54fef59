/*
 * Declares one audio pin's 128-byte record: a 64-byte label, flags and arrangementType at 64 and
 * 68, an 8-byte shortLabel and 48 bytes of future space. VstPinPropertiesFlags supplies single-bit
 * values.
 */
#pragma once

#include "VstTypes.h"

#include <cstddef>

enum VstPinPropertiesFlags : VstInt32
{
  kVstPinIsActive = 1 << 0,
  kVstPinIsStereo = 1 << 1,
  kVstPinUseSpeaker = 1 << 2
};

/** One audio pin (effGetInputProperties, effGetOutputProperties). */
struct VstPinProperties
{
  char label[kVstMaxLabelLen];
  VstInt32 flags;
  VstInt32 arrangementType;
  char shortLabel[kVstMaxShortLabelLen];
  char future[48];
};

static_assert(sizeof(VstPinProperties) == 128);
static_assert(offsetof(VstPinProperties, flags) == 64 && offsetof(VstPinProperties, arrangementType) == 68);
static_assert(offsetof(VstPinProperties, shortLabel) == 72 && offsetof(VstPinProperties, future) == 80);
