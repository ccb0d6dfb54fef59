#pragma once

#include "IGraphicsConstants.h"

#include <array>

namespace iplug
{
namespace igraphics
{

/** How lines are stroked: miter limit, whether the path survives, caps, joins and a dash pattern. */
struct IStrokeOptions
{
  struct DashOptions
  {
    std::array<float, 8> mArray{};
    int mCount = 0;
    float mOffset = 0.f;

    void SetDash(const float* values, float offset, int count) noexcept
    {
      mCount = count < 0 ? 0 : (count > 8 ? 8 : count);
      for (int i = 0; i < mCount; ++i)
        mArray[static_cast<size_t>(i)] = values[i];
      mOffset = offset;
    }
  };

  float mMiterLimit = 10.f;
  bool mPreserve = false;
  ELineCap mCapOption = ELineCap::Butt;
  ELineJoin mJoinOption = ELineJoin::Miter;
  DashOptions mDash;
};

} // namespace igraphics
} // namespace iplug
