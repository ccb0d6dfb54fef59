#pragma once

#include "IColor.h"

namespace iplug
{
namespace igraphics
{

/** A colour at an offset 0..1 along a gradient. */
struct IColorStop
{
  IColor mColor;
  float mOffset = 0.f;

  constexpr IColorStop() = default;
  constexpr IColorStop(const IColor& color, float offset) : mColor(color), mOffset(offset) {}
};

} // namespace igraphics
} // namespace iplug
