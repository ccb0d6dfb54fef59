#pragma once

#include "ComPtr.h"
#include "IPluginFactory3.h"
#include "Utf16.h"

#include <atomic>
#include <cstring>
#include <string_view>
#include <vector>

namespace Steinberg
{
/** A plug-in module's class factory: the factory information, the registered classes with their create
 *  functions, and instance creation. Starts with one reference (the creator's); at the last release it
 *  calls the destroy hook, then deletes itself. Info calls: any thread; registration: before publication. */
class PluginFactory final : public IPluginFactory3
{
public:
  using CreateFunc = FUnknown* (*)(void* context);
  using DestroyHook = void (*)(PluginFactory* factory);

  explicit PluginFactory(const PFactoryInfo& info, DestroyHook onDestroy = nullptr) noexcept
      : mInfo(info), mOnDestroy(onDestroy)
  {
  }

  PluginFactory(const PluginFactory&) = delete;
  PluginFactory& operator=(const PluginFactory&) = delete;

  void registerClass(const PClassInfo2& info, CreateFunc create, void* context)
  {
    mClasses.push_back({info, create, context});
  }

  /** Adds a reference unless the factory is already on its way out; then false. */
  bool tryAddRef() noexcept
  {
    uint32 n = mRefs.load();
    while (n != 0)
      if (mRefs.compare_exchange_weak(n, n + 1))
        return true;
    return false;
  }

  tresult queryInterface(const char* iidBytes, void** obj) override
  {
    if (!obj)
      return kInvalidArgument;
    *obj = nullptr;
    if (!iidBytes)
      return kInvalidArgument;
    if (FUnknown::iid == iidBytes || IPluginFactory::iid == iidBytes || IPluginFactory2::iid == iidBytes ||
        IPluginFactory3::iid == iidBytes)
    {
      *obj = static_cast<IPluginFactory3*>(this);
      addRef();
      return kResultOk;
    }
    return kNoInterface;
  }
  uint32 addRef() override { return mRefs.fetch_add(1) + 1; }
  uint32 release() override
  {
    const uint32 left = mRefs.fetch_sub(1) - 1;
    if (left == 0)
    {
      if (mOnDestroy)
        mOnDestroy(this);
      delete this;
    }
    return left;
  }

  tresult getFactoryInfo(PFactoryInfo* info) override
  {
    if (!info)
      return kInvalidArgument;
    *info = mInfo;
    return kResultOk;
  }
  int32 countClasses() override { return static_cast<int32>(mClasses.size()); }

  tresult getClassInfo(int32 index, PClassInfo* info) override
  {
    const Entry* e = At(index);
    if (!e || !info)
      return kInvalidArgument;
    CopyCommon(e->info, info);
    std::memcpy(info->name, e->info.name, sizeof(info->name));
    return kResultOk;
  }
  tresult getClassInfo2(int32 index, PClassInfo2* info) override
  {
    const Entry* e = At(index);
    if (!e || !info)
      return kInvalidArgument;
    *info = e->info;
    return kResultOk;
  }
  tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override
  {
    const Entry* e = At(index);
    if (!e || !info)
      return kInvalidArgument;
    CopyCommon(e->info, info);
    Utf16::Copy(Text(e->info.name), info->name, 64);
    info->classFlags = e->info.classFlags;
    std::memcpy(info->subCategories, e->info.subCategories, sizeof(info->subCategories));
    Utf16::Copy(Text(e->info.vendor), info->vendor, 64);
    Utf16::Copy(Text(e->info.version), info->version, 64);
    Utf16::Copy(Text(e->info.sdkVersion), info->sdkVersion, 64);
    return kResultOk;
  }

  tresult createInstance(const char* cid, const char* iidBytes, void** obj) override
  {
    if (!obj)
      return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iidBytes)
      return kInvalidArgument;
    for (const Entry& e : mClasses)
    {
      if (!FUID::Equal(e.info.cid, cid))
        continue;
      FUnknown* instance = e.create(e.context);
      if (!instance)
        return kNoInterface;
      // The caller gets the queried interface's reference; the creation reference goes.
      const tresult r = instance->queryInterface(iidBytes, obj);
      instance->release();
      return r == kResultOk ? kResultOk : kNoInterface;
    }
    return kNoInterface;
  }

  tresult setHostContext(FUnknown* context) override
  {
    mHostContext = ComPtr<FUnknown>::share(context);
    return kResultOk;
  }
  /** What the host gave setHostContext (on Linux it answers for the run loop); may be null. */
  FUnknown* hostContext() const noexcept { return mHostContext.get(); }

private:
  struct Entry
  {
    PClassInfo2 info;
    CreateFunc create;
    void* context;
  };

  ~PluginFactory() = default;

  const Entry* At(int32 index) const noexcept
  {
    return index >= 0 && index < static_cast<int32>(mClasses.size()) ? &mClasses[static_cast<size_t>(index)]
                                                                     : nullptr;
  }
  /** The fields every form of class information shares; the rest zeroed. */
  template <class Info>
  static void CopyCommon(const PClassInfo2& from, Info* to) noexcept
  {
    std::memset(to, 0, sizeof(*to));
    std::memcpy(to->cid, from.cid, 16);
    to->cardinality = from.cardinality;
    std::memcpy(to->category, from.category, sizeof(to->category));
  }
  template <size_t N>
  static std::string_view Text(const char8 (&field)[N]) noexcept
  {
    return {field, strnlen(field, N)};
  }

  PFactoryInfo mInfo;
  DestroyHook mOnDestroy;
  std::atomic<uint32> mRefs{1};
  std::vector<Entry> mClasses;
  ComPtr<FUnknown> mHostContext;
};
} // namespace Steinberg
