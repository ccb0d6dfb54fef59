/*
 * Colours with channels from 0 to 255, and preset constants; the constructor takes alpha first.
 */
#pragma once

namespace iplug
{
namespace igraphics
{

/** Colour with straight (not premultiplied) alpha, each channel 0-255. */
struct IColor
{
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The colour channels are kept.
  constexpr IColor WithOpacity(float alpha) const noexcept
  {
    return {static_cast<int>(alpha * 255.f + 0.5f), R, G, B};
  }
  constexpr bool operator==(const IColor&) const = default;
};

// Alpha 0 draws nothing, whatever the colour channels are.
inline constexpr IColor COLOR_TRANSPARENT{0, 0, 0, 0};
inline constexpr IColor COLOR_BLACK{255, 0, 0, 0};
inline constexpr IColor COLOR_WHITE{255, 255, 255, 255};
inline constexpr IColor COLOR_GRAY{255, 127, 127, 127};
inline constexpr IColor COLOR_LIGHT_GRAY{255, 200, 200, 200};
inline constexpr IColor COLOR_MID_GRAY{255, 150, 150, 150};
inline constexpr IColor COLOR_DARK_GRAY{255, 70, 70, 70};

} // namespace igraphics
} // namespace iplug
