#pragma once

// A bare host for the end-to-end tests: the built module loaded with dlopen, its entry points called with a
// host callback that records what the plug-in asks, and the record's own functions called as a host calls
// them. Nothing of the host program sits between the test and the module.

#include "vst2/AEffect.h"
#include "vst2/AEffectOpcodes.h"
#include "vst2/AudioMasterOpcodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <vector>

namespace vst2test
{
/** One call of the plug-in into the host. */
struct HostCall
{
  AEffect* effect;
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
};

/** Every call the plug-ins made to the host callback, in order; the product name it answers. */
class HostLog
{
public:
  static HostLog& Get()
  {
    static HostLog log;
    return log;
  }
  void Add(const HostCall& c)
  {
    std::lock_guard lock(mMutex);
    mCalls.push_back(c);
  }
  std::vector<HostCall> Calls() const
  {
    std::lock_guard lock(mMutex);
    return mCalls;
  }
  void Clear()
  {
    std::lock_guard lock(mMutex);
    mCalls.clear();
  }
  /** Calls with that opcode (and that effect, when given). */
  std::vector<HostCall> Of(VstInt32 opcode, const AEffect* effect = nullptr) const
  {
    std::vector<HostCall> found;
    for (const HostCall& c : Calls())
      if (c.opcode == opcode && (!effect || c.effect == effect))
        found.push_back(c);
    return found;
  }

private:
  mutable std::mutex mMutex;
  std::vector<HostCall> mCalls;
};

/** The host callback: logs the call and answers as a plain host does. */
inline VstIntPtr RecordingHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt)
{
  HostLog::Get().Add({effect, opcode, index, value, opt});
  switch (opcode)
  {
  case audioMasterVersion:
    return kVstVersion;
  case audioMasterGetProductString:
    if (ptr)
      std::strcpy(static_cast<char*>(ptr), "RecordingHost");
    return 1;
  case audioMasterGetSampleRate:
    return 48000;
  case audioMasterGetBlockSize:
    return 512;
  case audioMasterBeginEdit:
  case audioMasterEndEdit:
  case audioMasterUpdateDisplay:
    return 1;
  default:
    return 0;
  }
}

/** The built module, loaded for the test's life. */
class Module
{
public:
  using Entry = AEffect* (*)(audioMasterCallback);

  Module()
  {
    mLibrary = dlopen(VC_VST2_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!mLibrary)
      ADD_FAILURE() << dlerror();
  }
  ~Module()
  {
    if (mLibrary)
      dlclose(mLibrary);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  void* Library() const noexcept { return mLibrary; }
  Entry Symbol(const char* name) const { return reinterpret_cast<Entry>(dlsym(mLibrary, name)); }
  Entry VSTPluginMain() const { return Symbol("VSTPluginMain"); }
  Entry Main() const { return Symbol("main"); }

private:
  void* mLibrary = nullptr;
};

inline VstIntPtr Dispatch(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                          void* ptr = nullptr, float opt = 0.f)
{
  return e->dispatcher(e, opcode, index, value, ptr, opt);
}

/** A string query into a buffer filled with a guard byte: the text, and whether the plug-in wrote nothing
 *  at or beyond `limit` bytes and ended its text within them. */
struct GuardedText
{
  std::string text;
  bool withinLimit;
  VstIntPtr result;
};
inline GuardedText QueryText(AEffect* e, VstInt32 opcode, VstInt32 index, size_t limit)
{
  constexpr unsigned char kGuard = 0xA5;
  unsigned char buffer[512];
  std::memset(buffer, kGuard, sizeof buffer);
  GuardedText g;
  g.result = Dispatch(e, opcode, index, 0, buffer);
  g.withinLimit = true;
  for (size_t i = limit; i < sizeof buffer; ++i)
    g.withinLimit &= buffer[i] == kGuard;
  // A limit of 0 means that nothing may be written at all.
  const void* zero = limit > 0 ? std::memchr(buffer, 0, limit) : nullptr;
  g.withinLimit &= limit == 0 || zero != nullptr;
  g.text.assign(reinterpret_cast<const char*>(buffer),
                zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - buffer) : limit);
  return g;
}

/** An instance opened and set up as hosts do: entry, effOpen, 48 kHz, 512-frame blocks. */
class Instance
{
public:
  explicit Instance(const Module& module, audioMasterCallback host = &RecordingHost)
  {
    mEffect = module.VSTPluginMain()(host);
    if (!mEffect)
      return;
    Dispatch(mEffect, effOpen);
    Dispatch(mEffect, effSetSampleRate, 0, 0, nullptr, 48000.f);
    Dispatch(mEffect, effSetBlockSize, 0, 512);
  }
  ~Instance()
  {
    if (mEffect)
      Dispatch(mEffect, effClose);
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  AEffect* operator->() const noexcept { return mEffect; }
  AEffect* Get() const noexcept { return mEffect; }

private:
  AEffect* mEffect = nullptr;
};
} // namespace vst2test
