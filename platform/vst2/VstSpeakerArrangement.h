#pragma once

#include "VstSpeakerProperties.h"

#include <cstddef>

/** Arrangement types (VstSpeakerArrangement::type, VstPinProperties::arrangementType). */
enum VstSpeakerArrangementType : VstInt32
{
  kSpeakerArrUserDefined = -2,
  kSpeakerArrEmpty = -1,
  kSpeakerArrMono = 0,
  kSpeakerArrStereo = 1
};

/** A bus layout (effSetSpeakerArrangement, effGetSpeakerArrangement). Hosts may allocate more than eight
 *  speakers for larger layouts. */
struct VstSpeakerArrangement
{
  VstInt32 type;
  VstInt32 numChannels;
  VstSpeakerProperties speakers[8];
};

static_assert(sizeof(VstSpeakerArrangement) == 904);
static_assert(offsetof(VstSpeakerArrangement, numChannels) == 4 &&
              offsetof(VstSpeakerArrangement, speakers) == 8);
