/*
 * Holds up to 64 points for one parameter ID in a fixed array. Reset reuses the object for a new
 * ID by zeroing the count, and the IParamValueQueue methods read and append points by index.
 */
#pragma once

#include "HostObject.h"
#include "vst3/IParamValueQueue.h"

#include <array>

namespace vchost
{
/** One parameter's points within a block, with a fixed capacity so the audio thread never allocates. */
class ParamValueQueue final : public HostObject<Steinberg::Vst::IParamValueQueue>
{
public:
  static constexpr int kMaxPoints = 64;

  void Reset(Steinberg::Vst::ParamID id) noexcept
  {
    mId = id;
    mCount = 0;
  }

  Steinberg::Vst::ParamID getParameterId() override { return mId; }
  Steinberg::int32 getPointCount() override { return mCount; }
  Steinberg::tresult getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                              Steinberg::Vst::ParamValue& value) override
  {
    if (index < 0 || index >= mCount)
      return Steinberg::kInvalidArgument;
    sampleOffset = mPoints[index].offset;
    value = mPoints[index].value;
    return Steinberg::kResultOk;
  }
  Steinberg::tresult addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                              Steinberg::int32& index) override
  {
    // A full queue refuses the point with kResultFalse and leaves index untouched.
    if (mCount >= kMaxPoints)
      return Steinberg::kResultFalse;
    // Points are kept in the order they are added; offsets are neither sorted nor checked.
    mPoints[mCount] = {sampleOffset, value};
    index = mCount++;
    return Steinberg::kResultOk;
  }

private:
  struct Point
  {
    Steinberg::int32 offset;
    Steinberg::Vst::ParamValue value;
  };
  // kNoParamId until Reset gives the queue an ID.
  Steinberg::Vst::ParamID mId = Steinberg::Vst::kNoParamId;
  Steinberg::int32 mCount = 0;
  std::array<Point, kMaxPoints> mPoints{};
};
} // namespace vchost
