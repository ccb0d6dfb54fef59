#pragma once

#include "IGraphicsConstants.h"

namespace iplug
{
namespace igraphics
{

/** How paths are filled. */
struct IFillOptions
{
  EFillRule mFillRule = EFillRule::Winding;
  bool mPreserve = false;

  constexpr IFillOptions(EFillRule rule = EFillRule::Winding, bool preserve = false)
      : mFillRule(rule), mPreserve(preserve)
  {
  }
};

} // namespace igraphics
} // namespace iplug
