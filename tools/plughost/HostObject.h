#pragma once

#include "vst3/FUnknown.h"

#include <atomic>
#include <cstring>
#include <tuple>

namespace vchost
{
/** Reference counting and interface queries for objects the host owns itself: the plug-in may add and drop
 *  references, but the host's owner decides the lifetime (it outlives every plug-in object it is given to).
 *  Interfaces: the list of interfaces the object answers; the first one stands for FUnknown. */
template <class... Interfaces>
class HostObject : public Interfaces...
{
public:
  Steinberg::tresult queryInterface(const char* iidBytes, void** obj) override
  {
    if (!obj)
      return Steinberg::kInvalidArgument;
    *obj = nullptr;
    if (Steinberg::FUID::Equal(iidBytes, Steinberg::FUnknown::iid.data()))
      *obj = static_cast<Steinberg::FUnknown*>(
          static_cast<std::tuple_element_t<0, std::tuple<Interfaces...>>*>(this));
    else
      (TryAs<Interfaces>(iidBytes, obj) || ...);
    if (!*obj)
      return Steinberg::kNoInterface;
    addRef();
    return Steinberg::kResultOk;
  }
  Steinberg::uint32 addRef() override { return ++mRefs; }
  Steinberg::uint32 release() override { return --mRefs; }

  /** References the plug-in still holds (beyond the owner's). */
  Steinberg::uint32 ForeignRefs() const noexcept { return mRefs.load() - 1; }

private:
  template <class I>
  bool TryAs(const char* iidBytes, void** obj) noexcept
  {
    if (!Steinberg::FUID::Equal(iidBytes, I::iid.data()))
      return false;
    *obj = static_cast<I*>(this);
    return true;
  }

  std::atomic<Steinberg::uint32> mRefs{1};
};
} // namespace vchost
