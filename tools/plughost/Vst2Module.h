#pragma once

#include "vst2/AEffect.h"

#include <filesystem>

namespace vchost
{
/** A loaded VST2 module (a .so file), as a Linux DAW loads it: dlopen, then the entry point VSTPluginMain,
 *  or main for older plug-ins. Loading throws std::runtime_error with a message for the user. UI thread. */
class Vst2Module
{
public:
  using Entry = AEffect* (*)(audioMasterCallback);

  explicit Vst2Module(const std::filesystem::path& file);
  ~Vst2Module();
  Vst2Module(const Vst2Module&) = delete;
  Vst2Module& operator=(const Vst2Module&) = delete;

  const std::filesystem::path& File() const noexcept { return mFile; }
  /** The entry point found: VSTPluginMain, else main. */
  Entry EntryPoint() const noexcept { return mEntry; }
  /** "VSTPluginMain" or "main". */
  const char* EntryName() const noexcept { return mEntryName; }

private:
  std::filesystem::path mFile;
  void* mLibrary = nullptr;
  Entry mEntry = nullptr;
  const char* mEntryName = "";
};
} // namespace vchost
