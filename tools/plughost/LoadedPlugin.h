#pragma once

#include "HostedEditor.h"
#include "HostedPlugin.h"

#include <filesystem>
#include <memory>

namespace vchost
{
class Vst2Module;
class Vst2Plugin;
class Vst3Module;
class Vst3Plugin;

/** A plug-in file loaded as a DAW loads its format, and one instance of it: the format is told by the path,
 *  a .vst3 bundle (a folder) or a VST2 .so file. Throws std::runtime_error with a message for the user. UI
 *  thread. */
class LoadedPlugin
{
public:
  enum class Format
  {
    kVst3,
    kVst2
  };

  explicit LoadedPlugin(const std::filesystem::path& path);
  ~LoadedPlugin();
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  /** .vst3 (or any folder): VST3; anything else, a .so file in practice: VST2. */
  static Format FormatOf(const std::filesystem::path& path);

  Format GetFormat() const noexcept { return mFormat; }
  HostedPlugin& Plugin() noexcept;
  /** The instance's editor in a new host window (not yet open). */
  std::unique_ptr<HostedEditor> MakeEditor();

  // The format's own objects; null for the other format.
  Vst3Module* Vst3() const noexcept { return mVst3Module.get(); }
  Vst3Plugin* Vst3Instance() const noexcept { return mVst3.get(); }
  Vst2Module* Vst2() const noexcept { return mVst2Module.get(); }
  Vst2Plugin* Vst2Instance() const noexcept { return mVst2.get(); }

private:
  Format mFormat;
  // Modules first: members end in reverse order, so each instance ends before its module.
  std::unique_ptr<Vst3Module> mVst3Module;
  std::unique_ptr<Vst2Module> mVst2Module;
  std::unique_ptr<Vst3Plugin> mVst3;
  std::unique_ptr<Vst2Plugin> mVst2;
};
} // namespace vchost
