#pragma once

#include "VstTypes.h"

#include <cstddef>

/** The editor's rectangle (effEditGetRect), in pixels: note the order top, left, bottom, right. */
struct ERect
{
  VstInt16 top;
  VstInt16 left;
  VstInt16 bottom;
  VstInt16 right;
};

static_assert(sizeof(ERect) == 8 && alignof(ERect) == 2);
static_assert(offsetof(ERect, left) == 2 && offsetof(ERect, bottom) == 4 && offsetof(ERect, right) == 6);
