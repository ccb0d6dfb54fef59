/*
 * Collects one block's parameter changes for a VST3 processor in up to 32 fixed queues. Clear
 * empties them between blocks without freeing anything, and Add finds or claims the queue for an
 * ID before appending the point.
 */
#pragma once

#include "ParamValueQueue.h"
#include "vst3/IParameterChanges.h"

#include <array>

namespace vchost
{
/** The changes of one block, one queue per parameter, fixed capacity. */
class ParameterChanges final : public HostObject<Steinberg::Vst::IParameterChanges>
{
public:
  static constexpr int kMaxQueues = 32;

  void Clear() noexcept { mCount = 0; }

  /** Adds a point for id at offset, reusing the parameter's queue in this block. */
  bool Add(Steinberg::Vst::ParamID id, Steinberg::int32 offset, Steinberg::Vst::ParamValue value) noexcept
  {
    Steinberg::int32 index = 0;
    auto* q = addParameterData(id, index);
    // False when all 32 queues belong to other IDs, or when this parameter's queue already holds
    // 64 points.
    return q && q->addPoint(offset, value, index) == Steinberg::kResultOk;
  }

  Steinberg::int32 getParameterCount() override { return mCount; }
  Steinberg::Vst::IParamValueQueue* getParameterData(Steinberg::int32 index) override
  {
    return index >= 0 && index < mCount ? &mQueues[index] : nullptr;
  }
  Steinberg::Vst::IParamValueQueue* addParameterData(const Steinberg::Vst::ParamID& id,
                                                     Steinberg::int32& index) override
  {
    for (Steinberg::int32 i = 0; i < mCount; ++i)
      if (mQueues[i].getParameterId() == id)
      {
        index = i;
        return &mQueues[i];
      }
    if (mCount >= kMaxQueues)
      return nullptr;
    // Reset drops points left from an earlier block, because Clear only zeroes the queue count.
    mQueues[mCount].Reset(id);
    index = mCount;
    return &mQueues[mCount++];
  }

private:
  std::array<ParamValueQueue, kMaxQueues> mQueues;
  Steinberg::int32 mCount = 0;
};
} // namespace vchost
