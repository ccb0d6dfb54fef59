/*
 * Declares one speaker's 112-byte record and its speaker types. VstSpeakerArrangement embeds eight
 * of these after an 8-byte header, which is how it reaches 904 bytes.
 */
#pragma once

#include "VstTypes.h"

#include <cstddef>

/** Speaker types (VstSpeakerProperties::type). */
enum VstSpeakerType : VstInt32
{
  kSpeakerM = 0,
  kSpeakerL = 1,
  kSpeakerR = 2,
  kSpeakerC = 3,
  kSpeakerLfe = 4,
  kSpeakerLs = 5,
  kSpeakerRs = 6,
  /* 0x7FFFFFFF is the largest VstInt32 value. */
  kSpeakerUndefined = 0x7FFFFFFF
};

/** One speaker of an arrangement. */
struct VstSpeakerProperties
{
  float azimuth;
  float elevation;
  float radius;
  float reserved;
  char name[kVstMaxNameLen];
  VstInt32 type;
  char future[28];
};

static_assert(sizeof(VstSpeakerProperties) == 112);
static_assert(offsetof(VstSpeakerProperties, name) == 16 && offsetof(VstSpeakerProperties, type) == 80);
static_assert(offsetof(VstSpeakerProperties, future) == 84);
