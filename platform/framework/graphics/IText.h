/*
 * Holds a text style as a plain value: size, colour, a fixed-size font ID buffer, placement, angle
 * and text-entry colours. The constructor routes the font through SetFont. The With helpers return
 * an altered copy and leave the original unchanged.
 */
#pragma once

#include "IColor.h"
#include "IGraphicsConstants.h"

#include <cstring>

namespace iplug
{
namespace igraphics
{

inline constexpr float DEFAULT_TEXT_SIZE = 14.f;
inline constexpr const char* DEFAULT_FONT = "Roboto-Regular";

/** Text style: size, colour, font ID, placement in a box, angle and the colours of a text entry. */
struct IText
{
  float mSize = DEFAULT_TEXT_SIZE;
  IColor mFGColor = COLOR_BLACK;
  // Fixed buffer: SetFont keeps at most 63 characters and always ends the buffer with a
  // terminator.
  char mFont[64] = {};
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;
  float mAngle = 0.f;
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;

  IText(float size = DEFAULT_TEXT_SIZE, const IColor& color = COLOR_BLACK, const char* fontID = nullptr,
        EAlign align = EAlign::Center, EVAlign valign = EVAlign::Middle, float angle = 0.f,
        const IColor& teBG = COLOR_WHITE, const IColor& teFG = COLOR_BLACK)
      : mSize(size), mFGColor(color), mAlign(align), mVAlign(valign), mAngle(angle), mTextEntryBGColor(teBG),
        mTextEntryFGColor(teFG)
  {
    // A null font ID falls back to DEFAULT_FONT here, while SetFont itself turns null into an
    // empty name.
    SetFont(fontID ? fontID : DEFAULT_FONT);
  }

  void SetFont(const char* fontID) noexcept
  {
    // strncpy does not terminate a source of 63 or more characters, so the next line writes the
    // terminator. For example, a 70-character ID keeps its first 63.
    std::strncpy(mFont, fontID ? fontID : "", sizeof(mFont) - 1);
    mFont[sizeof(mFont) - 1] = '\0';
  }
  IText WithSize(float size) const
  {
    IText t = *this;
    t.mSize = size;
    return t;
  }
  IText WithAlign(EAlign align) const
  {
    IText t = *this;
    t.mAlign = align;
    return t;
  }
};

} // namespace igraphics
} // namespace iplug
