#pragma once

#include "VstTypes.h"

#include <cstddef>

namespace Steinberg
{
/** A view's rectangle in physical pixels on Linux. */
struct ViewRect
{
  int32 left = 0;
  int32 top = 0;
  int32 right = 0;
  int32 bottom = 0;

  constexpr int32 getWidth() const noexcept { return right - left; }
  constexpr int32 getHeight() const noexcept { return bottom - top; }
};

static_assert(sizeof(ViewRect) == 16);
static_assert(offsetof(ViewRect, top) == 4 && offsetof(ViewRect, right) == 8 &&
              offsetof(ViewRect, bottom) == 12);
} // namespace Steinberg
