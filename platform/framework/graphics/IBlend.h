#pragma once

#include "IGraphicsConstants.h"

namespace iplug
{
namespace igraphics
{

/** Compositing method and an opacity factor applied to everything drawn with it. */
struct IBlend
{
  EBlend mMethod = EBlend::Default;
  float mWeight = 1.f;

  constexpr IBlend(EBlend method = EBlend::Default, float weight = 1.f) : mMethod(method), mWeight(weight) {}
};

/** Opacity of a blend, 1 for none, kept within 0..1. */
inline float BlendWeight(const IBlend* blend) noexcept
{
  if (!blend)
    return 1.f;
  const float w = blend->mWeight;
  return w < 0.f ? 0.f : (w > 1.f ? 1.f : (w == w ? w : 0.f));
}

} // namespace igraphics
} // namespace iplug
