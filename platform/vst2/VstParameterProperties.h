/*
 * Declares the record a plug-in fills for effGetParameterProperties and the VstParameterProperties
 * bit values, with the 152-byte layout checked by static_asserts. The char array sizes come from
 * VstStringConstants, so changing one of those constants moves every later offset here and trips
 * the asserts.
 */
#pragma once

#include "VstTypes.h"

#include <cstddef>

enum VstParameterFlags : VstInt32
{
  kVstParameterIsSwitch = 1 << 0,
  kVstParameterUsesIntegerMinMax = 1 << 1,
  kVstParameterUsesFloatStep = 1 << 2,
  kVstParameterUsesIntStep = 1 << 3,
  kVstParameterSupportsDisplayIndex = 1 << 4,
  kVstParameterSupportsDisplayCategory = 1 << 5,
  kVstParameterCanRamp = 1 << 6
};

/** What a parameter is like (effGetParameterProperties). */
struct VstParameterProperties
{
  /* Three floats take bytes 0 to 11. So label starts at 12, and being kVstMaxLabelLen (64) bytes
     long, it puts flags at 76. */
  float stepFloat;
  float smallStepFloat;
  float largeStepFloat;
  char label[kVstMaxLabelLen];
  VstInt32 flags;
  VstInt32 minInteger;
  VstInt32 maxInteger;
  VstInt32 stepInteger;
  VstInt32 largeStepInteger;
  /* kVstMaxShortLabelLen (8) bytes from offset 96. The four VstInt16 fields then fill 104 to 111,
     leaving categoryLabel at 112 with no padding. */
  char shortLabel[kVstMaxShortLabelLen];
  VstInt16 displayIndex;
  VstInt16 category;
  VstInt16 numParametersInCategory;
  VstInt16 reserved;
  char categoryLabel[kVstMaxCategLabelLen];
  char future[16];
};

static_assert(sizeof(VstParameterProperties) == 152);
static_assert(offsetof(VstParameterProperties, label) == 12 && offsetof(VstParameterProperties, flags) == 76);
static_assert(offsetof(VstParameterProperties, minInteger) == 80 &&
              offsetof(VstParameterProperties, maxInteger) == 84);
static_assert(offsetof(VstParameterProperties, stepInteger) == 88 &&
              offsetof(VstParameterProperties, largeStepInteger) == 92);
static_assert(offsetof(VstParameterProperties, shortLabel) == 96 &&
              offsetof(VstParameterProperties, displayIndex) == 104);
static_assert(offsetof(VstParameterProperties, category) == 106 &&
              offsetof(VstParameterProperties, numParametersInCategory) == 108);
static_assert(offsetof(VstParameterProperties, reserved) == 110 &&
              offsetof(VstParameterProperties, categoryLabel) == 112);
static_assert(offsetof(VstParameterProperties, future) == 136);
