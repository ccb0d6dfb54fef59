// The module's factory, reached through the exported entry points of the built bundle.
#include "Vst3Module.h"
#include "vst3/ComPtr.h"
#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/IPluginFactory3.h"
#include "vst3/Utf16.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace
{
// Each test loads the bundle's library itself, resolves the three entry points by name and enters
// the module before the test body runs. TearDown pairs this with ModuleExit and dlclose, so every
// factory a test obtains must be released by then.
class BundleFactory : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // BinaryPath gives the library inside the bundle directory. RTLD_LOCAL keeps the module's
    // symbols out of the global scope, so the lookups below resolve against this handle only.
    lib = dlopen(vchost::Vst3Module::BinaryPath(VC_VST3_BUNDLE).c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    moduleEntry = reinterpret_cast<bool (*)(void*)>(dlsym(lib, "ModuleEntry"));
    moduleExit = reinterpret_cast<bool (*)()>(dlsym(lib, "ModuleExit"));
    getFactory = reinterpret_cast<IPluginFactory* (*)()>(dlsym(lib, "GetPluginFactory"));
    ASSERT_TRUE(moduleEntry && moduleExit && getFactory);
    // ModuleEntry receives the library handle. Every getFactory call in the tests relies on this
    // having succeeded.
    ASSERT_TRUE(moduleEntry(lib));
  }
  void TearDown() override
  {
    EXPECT_TRUE(moduleExit());
    dlclose(lib);
  }

  void* lib = nullptr;
  bool (*moduleEntry)(void*) = nullptr;
  bool (*moduleExit)() = nullptr;
  IPluginFactory* (*getFactory)() = nullptr;
};

// The class ID bytes as this platform's factory reports them. Because the table contains a zero
// byte, the tests compare it with memcmp over 16 bytes and never as a C string.
const char kLinuxCid[16] = {'\xF2', '\xAE', '\xE7', '\x0D', '\x00', '\xDE', '\x4F', '\x4E',
                            '\x4E', '\x6F', '\x6C', '\x6B', '\x6F', '\x50', '\x41', '\x35'};
} // namespace

TEST_F(BundleFactory, ExportsOnlyTheModuleEntryPoints)
{
  for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll", "ExitDll"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // These names must stay hidden: an instance-creation function, mangled and plain, and a mangled
  // member of the plug-in class.
  for (const char* name : {"_Z18CreateVST3InstancePv", "CreateVST3Instance", "_ZN15VelmoraCoilwaveD0Ev"})
    EXPECT_EQ(dlsym(lib, name), nullptr) << name;
  // Nested entries are counted; InitDll and ExitDll are the same pair.
  auto initDll = reinterpret_cast<bool (*)()>(dlsym(lib, "InitDll"));
  auto exitDll = reinterpret_cast<bool (*)()>(dlsym(lib, "ExitDll"));
  // SetUp's ModuleEntry is still in force here. The test expects this nested entry to succeed and
  // its ExitDll to undo only this level, leaving TearDown's ModuleExit to close the first.
  EXPECT_TRUE(initDll());
  EXPECT_TRUE(exitDll());
}

TEST_F(BundleFactory, DescribesTheFactoryAndItsOneClassInEveryForm)
{
  // Holds the reference getFactory hands out. The reference-count test below shows that each call
  // adds one.
  auto f = ComPtr<IPluginFactory>::adopt(getFactory());
  ASSERT_TRUE(f);
  PFactoryInfo fi{};
  ASSERT_EQ(f->getFactoryInfo(&fi), kResultOk);
  EXPECT_STREQ(fi.vendor, "Velmora");
  EXPECT_STREQ(fi.url, "https://velmora.example");
  EXPECT_STREQ(fi.email, "support@velmora.example");
  // Equality with kUnicode alone means both discardable flags must be clear. The moduleinfo test
  // then expects false for those two keys.
  EXPECT_EQ(fi.flags, PFactoryInfo::kUnicode);
  ASSERT_EQ(f->countClasses(), 1);

  PClassInfo c1{};
  ASSERT_EQ(f->getClassInfo(0, &c1), kResultOk);
  EXPECT_EQ(std::memcmp(c1.cid, kLinuxCid, 16), 0);
  EXPECT_EQ(FUID::ToString(c1.cid), "F2AEE70D00DE4F4E4E6F6C6B6F504135");
  EXPECT_EQ(c1.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(c1.category, "Audio Module Class");
  EXPECT_STREQ(c1.name, "VelmoraCoilwave");

  auto f2 = ComPtr<IPluginFactory2>::query(f.get());
  ASSERT_TRUE(f2);
  PClassInfo2 c2{};
  // The 0x55 fill makes any byte that getClassInfo2 leaves unwritten visible. The empty-vendor
  // check and the zero-padding loop below therefore catch fields that were only partly written.
  std::memset(&c2, 0x55, sizeof(c2));
  ASSERT_EQ(f2->getClassInfo2(0, &c2), kResultOk);
  EXPECT_EQ(std::memcmp(c2.cid, kLinuxCid, 16), 0);
  EXPECT_EQ(c2.classFlags, PClassInfo2::kSimpleModeSupported);
  EXPECT_STREQ(c2.subCategories, "Fx|Reverb");
  EXPECT_STREQ(c2.vendor, ""); // the vendor is the factory's only
  EXPECT_STREQ(c2.version, "1.0.2");
  EXPECT_STREQ(c2.sdkVersion, "VST 3.6.13");
  // Fixed-width fields are zero behind the text.
  for (size_t i = std::strlen(c2.name); i < sizeof(c2.name); ++i)
    ASSERT_EQ(c2.name[i], 0);

  auto f3 = ComPtr<IPluginFactory3>::query(f.get());
  ASSERT_TRUE(f3);
  PClassInfoW cw{};
  ASSERT_EQ(f3->getClassInfoUnicode(0, &cw), kResultOk);
  EXPECT_EQ(std::memcmp(cw.cid, kLinuxCid, 16), 0);
  // ToUtf8 reads at most 64 UTF-16 units, the width of these fields in PClassInfoW.
  EXPECT_EQ(Utf16::ToUtf8(cw.name, 64), "VelmoraCoilwave");
  EXPECT_EQ(Utf16::ToUtf8(cw.vendor, 64), "");
  EXPECT_EQ(Utf16::ToUtf8(cw.version, 64), "1.0.2");
  // subCategories stays an 8-bit string in the Unicode struct, so it is compared directly and not
  // converted.
  EXPECT_STREQ(cw.subCategories, "Fx|Reverb");
  // Index 1 is past the only class. The factory must answer kInvalidArgument here, not
  // kResultFalse.
  EXPECT_EQ(f3->getClassInfoUnicode(1, &cw), kInvalidArgument);
}

TEST_F(BundleFactory, TheBundlesModuleInfoTellsWhatTheFactoryAnswers)
{
  std::ifstream file(std::filesystem::path(VC_VST3_BUNDLE) / "Contents" / "Resources" / "moduleinfo.json");
  ASSERT_TRUE(file);
  // nlohmann::json::parse throws on malformed text, which fails the test before any comparison.
  const nlohmann::json info = nlohmann::json::parse(file);
  auto f = ComPtr<IPluginFactory>::adopt(getFactory());
  auto f2 = ComPtr<IPluginFactory2>::query(f.get());
  ASSERT_TRUE(f2);

  // Hosts reject keys they do not know.
  const auto keys = [](const nlohmann::json& object)
  {
    // Collects only the keys of the object it is given, not those of nested objects.
    std::set<std::string> k;
    for (const auto& [key, value] : object.items())
      k.insert(key);
    return k;
  };
  // The top-level set must match exactly, so an extra or misspelled key fails as well as a missing
  // one.
  EXPECT_EQ(keys(info), (std::set<std::string>{"Name", "Version", "Factory Info", "Classes"}));
  EXPECT_EQ(keys(info["Factory Info"]["Flags"]),
            (std::set<std::string>{"Unicode", "Classes Discardable", "Component Non Discardable"}));

  PFactoryInfo fi{};
  ASSERT_EQ(f->getFactoryInfo(&fi), kResultOk);
  EXPECT_EQ(info["Name"], "VelmoraCoilwave");
  EXPECT_EQ(info["Factory Info"]["Vendor"], fi.vendor);
  EXPECT_EQ(info["Factory Info"]["URL"], fi.url);
  EXPECT_EQ(info["Factory Info"]["E-Mail"], fi.email);
  // Each JSON flag is a boolean compared with its bit in fi.flags. With fi.flags equal to
  // kUnicode, that means true, false and false.
  EXPECT_EQ(info["Factory Info"]["Flags"]["Unicode"], (fi.flags & PFactoryInfo::kUnicode) != 0);
  EXPECT_EQ(info["Factory Info"]["Flags"]["Classes Discardable"],
            (fi.flags & PFactoryInfo::kClassesDiscardable) != 0);
  EXPECT_EQ(info["Factory Info"]["Flags"]["Component Non Discardable"],
            (fi.flags & PFactoryInfo::kComponentNonDiscardable) != 0);

  // The counts must agree, and entries are then paired by index, so the file's class order must
  // follow the factory's indices.
  ASSERT_EQ(info["Classes"].size(), static_cast<size_t>(f->countClasses()));
  for (int32 i = 0; i < f->countClasses(); ++i)
  {
    PClassInfo2 c{};
    ASSERT_EQ(f2->getClassInfo2(i, &c), kResultOk);
    const nlohmann::json& cls = info["Classes"][static_cast<size_t>(i)];
    EXPECT_EQ(cls["CID"], FUID::ToString(c.cid));
    EXPECT_EQ(cls["Category"], c.category);
    EXPECT_EQ(cls["Name"], c.name);
    // A class without a vendor of its own shows the factory's, as hosts show it.
    EXPECT_EQ(cls["Vendor"], c.vendor[0] ? c.vendor : fi.vendor);
    EXPECT_EQ(cls["Version"], c.version);
    EXPECT_EQ(cls["SDKVersion"], c.sdkVersion);
    EXPECT_EQ(cls["Class Flags"], c.classFlags);
    EXPECT_EQ(cls["Cardinality"], c.cardinality);
    // The JSON holds the sub categories as an array, while the factory gives one string. The array
    // is joined with '|': ["Fx", "Reverb"] becomes "Fx|Reverb".
    std::string joined;
    for (const auto& sub : cls["Sub Categories"])
    {
      if (!joined.empty())
        joined += '|';
      joined += sub.get<std::string>();
    }
    EXPECT_EQ(joined, c.subCategories);
    if (i == 0)
    {
      // The module's top-level Version must equal the first class's version.
      EXPECT_EQ(info["Version"], c.version);
    }
  }
}

// From the same four words, the COM layout reverses the bytes of the first word and swaps the two
// bytes within each half of the second, leaving the last two words as they are. The plain layout
// keeps every byte in word order, which is kLinuxCid.
TEST(BundleClassId, IsBuiltFromItsFourWordsInThePlatformsLayout)
{
  // The Windows (COM) order and the plain order used here give one text form.
  const auto com = FUID::Make(0xF2AEE70D, 0x00DE4F4E, 0x4E6F6C6B, 0x6F504135, true);
  const auto plain = FUID::Make(0xF2AEE70D, 0x00DE4F4E, 0x4E6F6C6B, 0x6F504135, false);
  const char comBytes[16] = {'\x0D', '\xE7', '\xAE', '\xF2', '\xDE', '\x00', '\x4E', '\x4F',
                             '\x4E', '\x6F', '\x6C', '\x6B', '\x6F', '\x50', '\x41', '\x35'};
  EXPECT_EQ(std::memcmp(com.data(), comBytes, 16), 0);
  EXPECT_EQ(std::memcmp(plain.data(), kLinuxCid, 16), 0);
  // Told which layout it is reading, ToString yields the same hex text from either byte form.
  EXPECT_EQ(FUID::ToString(com.data(), true), FUID::ToString(plain.data(), false));

  vchost::Vst3Module module(VC_VST3_BUNDLE);
  ASSERT_EQ(module.Classes().size(), 1u);
  EXPECT_EQ(module.Classes()[0].cid, "F2AEE70D00DE4F4E4E6F6C6B6F504135");
  // The host-side loader keeps the ID both as text and as bytes. The bytes follow whichever layout
  // FUID::kComLayout names for this build.
  EXPECT_EQ(std::memcmp(module.Classes()[0].cidBytes, FUID::kComLayout ? comBytes : kLinuxCid, 16), 0);
}

// Every getFactory call returns the same object with one more reference. Only when the count
// reaches zero does the next call create a new factory.
TEST_F(BundleFactory, ASecondRequestSharesTheFactoryAndANewOneFollowsTheLastRelease)
{
  IPluginFactory* a = getFactory();
  IPluginFactory* b = getFactory();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->addRef(), 3u); // two requests plus this one
  EXPECT_EQ(a->release(), 2u);
  EXPECT_EQ(b->countClasses(), 1);
  EXPECT_EQ(b->release(), 1u);
  EXPECT_EQ(a->release(), 0u);

  IPluginFactory* c = getFactory();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->addRef(), 2u); // a fresh factory with its own single reference
  // Brings the fresh factory back to its single reference before it is used and finally released.
  c->release();
  EXPECT_EQ(c->countClasses(), 1);
  PClassInfo info{};
  ASSERT_EQ(c->getClassInfo(0, &info), kResultOk);
  EXPECT_EQ(std::memcmp(info.cid, kLinuxCid, 16), 0);
  EXPECT_EQ(c->release(), 0u);
}

TEST_F(BundleFactory, CreatesInstancesFromSeveralThreadsAtOnce)
{
  auto f = ComPtr<IPluginFactory>::adopt(getFactory());
  constexpr int kThreads = 4;
  // Each thread writes only its own slot of objects and results, so the vectors need no lock.
  // Results start as kInternalError, so a thread that never stored a result shows up as a failure.
  std::vector<void*> objects(kThreads, nullptr);
  std::vector<tresult> results(kThreads, kInternalError);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(
        [&, t] { results[t] = f->createInstance(kLinuxCid, Vst::IComponent::iid.data(), &objects[t]); });
  for (auto& t : threads)
    t.join();
  for (int t = 0; t < kThreads; ++t)
  {
    EXPECT_EQ(results[t], kResultOk);
    ASSERT_NE(objects[t], nullptr);
    // Each pair must differ: concurrent calls must not hand out a shared instance.
    for (int u = 0; u < t; ++u)
      EXPECT_NE(objects[t], objects[u]);
  }
  for (void* o : objects)
  {
    auto* component = static_cast<Vst::IComponent*>(o);
    // One reference each, owned by the caller; every side is the same object.
    void* processor = nullptr;
    // queryInterface adds a reference, and it is dropped at once. The component's own release
    // should then reach zero, which shows the processor interface is the same object.
    ASSERT_EQ(component->queryInterface(Vst::IAudioProcessor::iid.data(), &processor), kResultOk);
    static_cast<Vst::IAudioProcessor*>(processor)->release();
    EXPECT_EQ(component->release(), 0u);
  }
}

TEST_F(BundleFactory, RefusesUnknownClassesAndInterfaces)
{
  auto f = ComPtr<IPluginFactory>::adopt(getFactory());
  char other[16] = {};
  // obj starts non-null so the check below shows that a refused createInstance clears the
  // out-pointer.
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(f->createInstance(other, Vst::IComponent::iid.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  obj = reinterpret_cast<void*>(1);
  // The class is known, but the factory interface is not one an instance offers, so this is
  // refused with kNoInterface as well.
  EXPECT_EQ(f->createInstance(kLinuxCid, IPluginFactory::iid.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

TEST(BundleModule, StaysMappedWhenTheHostClosesIt)
{
  // The drawing libraries it carries keep process-wide state: unloading them would leave it dangling.
  const auto path = vchost::Vst3Module::BinaryPath(VC_VST3_BUNDLE);
  void* lib = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  dlclose(lib);
  // RTLD_NOLOAD returns a handle only if the library is still mapped and never loads it. A
  // non-null result means the dlclose above left it in place.
  void* again = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  EXPECT_NE(again, nullptr);
  // The NOLOAD handle counts as an open reference of its own, so it is closed again.
  if (again)
    dlclose(again);
}
