#pragma once

#include "IColor.h"

#include <array>
#include <initializer_list>

namespace iplug
{
namespace igraphics
{

/** Indices of the nine style colours. */
enum EVColor
{
  kBG = 0,
  kFG,
  kPR,
  kFR,
  kHL,
  kSH,
  kX1,
  kX2,
  kX3,
  kNumVColors
};

/** Nine indexed colours of a vector control. */
struct IVColorSpec
{
  std::array<IColor, kNumVColors> mColors{
      IColor(255, 70, 70, 70),    // background
      IColor(255, 200, 200, 200), // foreground
      IColor(255, 255, 255, 255), // pressed
      IColor(255, 70, 70, 70),    // frame
      IColor(30, 255, 255, 255),  // highlight
      IColor(60, 0, 0, 0),        // shadow
      IColor(255, 255, 127, 0),   // extra 1
      IColor(255, 40, 40, 40),    // extra 2
      IColor(255, 100, 100, 100)  // extra 3
  };

  IVColorSpec() = default;
  IVColorSpec(std::initializer_list<IColor> colors)
  {
    size_t i = 0;
    for (const IColor& c : colors)
    {
      if (i >= mColors.size())
        break;
      mColors[i++] = c;
    }
  }
  const IColor& GetColor(int idx) const noexcept { return mColors[static_cast<size_t>(idx)]; }
  const IColor& operator[](int idx) const noexcept { return GetColor(idx); }
  IColor& operator[](int idx) noexcept { return mColors[static_cast<size_t>(idx)]; }
};

} // namespace igraphics
} // namespace iplug
