/*
 * Loads a VST3 bundle from its Linux binary. It calls ModuleEntry, takes the plug-in factory,
 * hands it the host context when the factory supports that, and reads the factory and class
 * information. The destructor releases the factory, calls ModuleExit and unloads the library, in
 * that order. FindEffectClass then picks an audio effect class from the list that ReadInfo built.
 */
#include "Vst3Module.h"

#include "vst3/Utf16.h"
#include "vst3/VstTypes.h"

#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

using namespace Steinberg;

namespace vchost
{
namespace
{
std::string Fixed(const char* s, size_t width)
{
  // The factory's fields are fixed-width char arrays that need not end in a zero, so the length is
  // bounded by the array's width.
  return std::string(s, strnlen(s, width));
}
} // namespace

std::filesystem::path Vst3Module::BinaryPath(const std::filesystem::path& bundle)
{
  std::filesystem::path b = bundle;
  if (!b.has_filename()) // a trailing slash
    b = b.parent_path();
  // A bundle path of /p/Foo.vst3/ is first trimmed to /p/Foo.vst3, which gives
  // /p/Foo.vst3/Contents/x86_64-linux/Foo.so.
  return b / "Contents" / "x86_64-linux" / (b.stem().string() + ".so");
}

Vst3Module::Vst3Module(const std::filesystem::path& bundle)
{
  std::error_code ec;
  if (!std::filesystem::is_directory(bundle, ec))
    throw std::runtime_error("no such bundle: " + bundle.string() + " (a .vst3 bundle is a folder)");
  const auto binary = BinaryPath(bundle);
  if (!std::filesystem::is_regular_file(binary, ec))
    throw std::runtime_error("bundle has no library: " + binary.string() + " is missing");

  mLibrary = dlopen(binary.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!mLibrary)
    throw std::runtime_error(std::string("cannot load ") + binary.string() + ": " + dlerror());

  auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(mLibrary, "ModuleEntry"));
  auto exit = reinterpret_cast<bool (*)()>(dlsym(mLibrary, "ModuleExit"));
  auto getFactory = reinterpret_cast<IPluginFactory* (*)()>(dlsym(mLibrary, "GetPluginFactory"));
  // All three exports are required before anything in the library is called.
  if (!entry || !exit || !getFactory)
  {
    dlclose(mLibrary);
    throw std::runtime_error(binary.string() + " lacks ModuleEntry, ModuleExit or GetPluginFactory");
  }
  // ModuleEntry receives the library handle; if it fails, only dlclose follows, because ModuleExit
  // belongs to a module that was entered.
  if (!entry(mLibrary))
  {
    dlclose(mLibrary);
    throw std::runtime_error(binary.string() + ": ModuleEntry failed");
  }
  // ModuleExit is stored only after entry succeeds, so the destructor calls it only for an entered
  // module.
  mModuleExit = exit;
  mFactory = ComPtr<IPluginFactory>::adopt(getFactory());
  if (!mFactory)
  {
    // Entry succeeded, so ModuleExit is called before the library is closed.
    mModuleExit();
    dlclose(mLibrary);
    throw std::runtime_error(binary.string() + ": GetPluginFactory returned nothing");
  }
  if (auto f3 = ComPtr<IPluginFactory3>::query(mFactory.get()))
    f3->setHostContext(static_cast<Vst::IHostApplication*>(&mContext));
  ReadInfo();
}

Vst3Module::~Vst3Module()
{
  // The factory is released before ModuleExit, and the library is unloaded last, after every call
  // into it.
  mFactory.reset();
  if (mModuleExit)
    mModuleExit();
  if (mLibrary)
    dlclose(mLibrary);
}

void Vst3Module::ReadInfo()
{
  PFactoryInfo fi{};
  // If the factory gives no info, mFactoryInfo keeps its default, and the vendor fallback below
  // uses that.
  if (mFactory->getFactoryInfo(&fi) == kResultOk)
    mFactoryInfo = {Fixed(fi.vendor, 64), Fixed(fi.url, 256), Fixed(fi.email, 128), fi.flags};

  auto f2 = ComPtr<IPluginFactory2>::query(mFactory.get());
  auto f3 = ComPtr<IPluginFactory3>::query(mFactory.get());
  const int32 n = mFactory->countClasses();
  for (int32 i = 0; i < n; ++i)
  {
    ClassInfo c;
    PClassInfoW w{};
    PClassInfo2 i2{};
    PClassInfo i1{};
    // The richest answer first, as SDK hosts do.
    if (f3 && f3->getClassInfoUnicode(i, &w) == kResultOk)
    {
      std::memcpy(c.cidBytes, w.cid, 16);
      c.category = Fixed(w.category, 32);
      c.name = Utf16::ToUtf8(w.name, 64);
      c.subCategories = Fixed(w.subCategories, 128);
      c.vendor = Utf16::ToUtf8(w.vendor, 64);
      c.version = Utf16::ToUtf8(w.version, 64);
      c.sdkVersion = Utf16::ToUtf8(w.sdkVersion, 64);
      c.classFlags = w.classFlags;
      c.cardinality = w.cardinality;
    }
    else if (f2 && f2->getClassInfo2(i, &i2) == kResultOk)
    {
      std::memcpy(c.cidBytes, i2.cid, 16);
      c.category = Fixed(i2.category, 32);
      c.name = Fixed(i2.name, 64);
      c.subCategories = Fixed(i2.subCategories, 128);
      c.vendor = Fixed(i2.vendor, 64);
      c.version = Fixed(i2.version, 64);
      c.sdkVersion = Fixed(i2.sdkVersion, 64);
      c.classFlags = i2.classFlags;
      c.cardinality = i2.cardinality;
    }
    else if (mFactory->getClassInfo(i, &i1) == kResultOk)
    {
      std::memcpy(c.cidBytes, i1.cid, 16);
      c.category = Fixed(i1.category, 32);
      c.name = Fixed(i1.name, 64);
      c.cardinality = i1.cardinality;
    }
    else
      continue;
    if (c.vendor.empty()) // hosts show the factory's vendor then
      c.vendor = mFactoryInfo.vendor;
    // The 16 cid bytes are also kept as a string.
    c.cid = FUID::ToString(c.cidBytes);
    mClasses.push_back(std::move(c));
  }
}

const Vst3Module::ClassInfo& Vst3Module::FindEffectClass(const std::string& name) const
{
  // Classes are searched in factory order; an empty name takes the first audio effect class, and a
  // given name must match exactly.
  for (const ClassInfo& c : mClasses)
    if (c.category == Vst::kVstAudioEffectClass && (name.empty() || c.name == name))
      return c;
  throw std::runtime_error(name.empty() ? std::string("the bundle offers no audio effect class")
                                        : "the bundle offers no audio effect class named \"" + name + "\"");
}
} // namespace vchost
