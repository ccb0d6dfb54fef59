/*
 * Exercises the plug-in factory. Registered classes are created by class id, and a created object
 * reaches the caller holding exactly one reference or is destroyed. Class info comes back in plain
 * and UTF-16 form, and the factory runs its destroy callback when its last reference is released.
 */
#include "vst3/PluginFactory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;

namespace
{
// An object that only answers FUnknown and counts its references.
class Thing final : public FUnknown
{
public:
  static inline int alive = 0;
  Thing() { ++alive; }
  tresult queryInterface(const char* iidBytes, void** obj) override
  {
    *obj = nullptr;
    if (!(FUnknown::iid == iidBytes))
      return kNoInterface;
    *obj = this;
    // The returned pointer carries a reference of its own, on top of the one the creator holds.
    addRef();
    return kResultOk;
  }
  uint32 addRef() override { return ++refs; }
  uint32 release() override
  {
    if (--refs == 0)
    {
      --alive;
      delete this;
      return 0;
    }
    return refs;
  }
  // Starts at one, for the reference held by whoever constructed the object.
  uint32 refs = 1;

private:
  ~Thing() = default;
};

FUnknown* MakeThing(void*)
{
  return new Thing;
}
FUnknown* MakeNothing(void*)
{
  return nullptr;
}

PClassInfo2 Info(char firstByte, const char* name)
{
  PClassInfo2 c{};
  c.cid[0] = firstByte;
  c.cardinality = PClassInfo::kManyInstances;
  std::strcpy(c.category, "Audio Module Class");
  std::strcpy(c.name, name);
  std::strcpy(c.version, "1.0.2");
  return c;
}

int gDestroyed = 0;
} // namespace

TEST(PluginFactory, CreatesRegisteredClassesAndHandsOverOneReference)
{
  PFactoryInfo fi{};
  std::strcpy(fi.vendor, "Tests");
  // The callback counts destructions, so the test can see exactly when the last release frees the
  // factory.
  auto* f = new PluginFactory(fi, [](PluginFactory*) { ++gDestroyed; });
  f->registerClass(Info(1, "Thing"), MakeThing, nullptr);
  f->registerClass(Info(2, "Broken"), MakeNothing, nullptr);

  struct Case
  {
    char cidByte;
    const FUID* iid;
    tresult result;
  };
  const Case cases[] = {{1, &FUnknown::iid, kResultOk},
                        {1, &IPluginFactory::iid, kNoInterface}, // the object lacks it: destroyed again
                        {2, &FUnknown::iid, kNoInterface},       // construction failed
                        {3, &FUnknown::iid, kNoInterface}};      // no such class
  for (const Case& c : cases)
  {
    char cid[16] = {c.cidByte};
    // Starts non-null, so a failing call is seen to clear it to nullptr.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(f->createInstance(cid, c.iid->data(), &obj), c.result);
    EXPECT_EQ(obj != nullptr, c.result == kResultOk);
    if (obj)
    {
      // Exactly one reference reaches the caller. Releasing it must bring alive back to zero,
      // which the check below confirms for every case.
      EXPECT_EQ(static_cast<Thing*>(obj)->refs, 1u);
      static_cast<FUnknown*>(obj)->release();
    }
    EXPECT_EQ(Thing::alive, 0);
  }

  PClassInfoW w{};
  ASSERT_EQ(f->getClassInfoUnicode(0, &w), kResultOk);
  EXPECT_EQ(Utf16::ToUtf8(w.name, 64), "Thing");
  EXPECT_EQ(Utf16::ToUtf8(w.version, 64), "1.0.2");
  PClassInfo one{};
  ASSERT_EQ(f->getClassInfo(1, &one), kResultOk);
  EXPECT_STREQ(one.name, "Broken");
  EXPECT_EQ(f->getClassInfo2(2, nullptr), kInvalidArgument);
  EXPECT_EQ(f->countClasses(), 2);

  EXPECT_TRUE(f->tryAddRef());
  // tryAddRef raised the count to two, so this release leaves one and the factory survives until
  // the next release.
  EXPECT_EQ(f->release(), 1u);
  EXPECT_EQ(gDestroyed, 0);
  EXPECT_EQ(f->release(), 0u);
  EXPECT_EQ(gDestroyed, 1);
}
