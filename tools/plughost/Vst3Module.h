#pragma once

#include "HostContext.h"
#include "vst3/ComPtr.h"
#include "vst3/IPluginFactory3.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vchost
{
/** A loaded .vst3 bundle: the library, its module entry and its factory, as a DAW loads them.
 *  Loading throws std::runtime_error with a message for the user. UI thread. */
class Vst3Module
{
public:
  struct ClassInfo
  {
    std::string cid; // 32 hex digits
    char cidBytes[16];
    std::string category;
    std::string name;
    std::string subCategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
    Steinberg::uint32 classFlags = 0;
    Steinberg::int32 cardinality = 0;
  };

  struct FactoryInfo
  {
    std::string vendor;
    std::string url;
    std::string email;
    Steinberg::int32 flags = 0;
  };

  explicit Vst3Module(const std::filesystem::path& bundle);
  ~Vst3Module();
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  /** The shared library inside a bundle: Contents/x86_64-linux/<bundle name>.so. */
  static std::filesystem::path BinaryPath(const std::filesystem::path& bundle);

  const FactoryInfo& Factory() const noexcept { return mFactoryInfo; }
  const std::vector<ClassInfo>& Classes() const noexcept { return mClasses; }
  /** The first audio effect class whose name matches (any name when empty); throws when none does. */
  const ClassInfo& FindEffectClass(const std::string& name = {}) const;

  Steinberg::IPluginFactory* PluginFactory() const noexcept { return mFactory.get(); }
  HostContext& Context() noexcept { return mContext; }

private:
  void ReadInfo();

  void* mLibrary = nullptr;
  bool (*mModuleExit)() = nullptr;
  HostContext mContext;
  Steinberg::ComPtr<Steinberg::IPluginFactory> mFactory;
  FactoryInfo mFactoryInfo;
  std::vector<ClassInfo> mClasses;
};
} // namespace vchost
