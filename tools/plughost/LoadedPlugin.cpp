/*
 * Picks the format from the path, then builds that format's module and one instance on it. Plugin
 * and MakeEditor hand out whichever instance exists, so after construction exactly one module and
 * instance pair is set.
 */
#include "LoadedPlugin.h"

#include "Vst2Editor.h"
#include "Vst2Module.h"
#include "Vst2Plugin.h"
#include "Vst3Editor.h"
#include "Vst3Module.h"
#include "Vst3Plugin.h"

namespace vchost
{
LoadedPlugin::Format LoadedPlugin::FormatOf(const std::filesystem::path& path)
{
  std::filesystem::path p = path;
  // A path ending in a separator, such as "Foo.vst3/", has an empty filename and extension, so it
  // is taken as a bundle folder.
  if (!p.has_filename()) // a trailing slash: a folder
    return Format::kVst3;
  std::error_code ec;
  // The error_code form keeps a missing path from throwing: it counts as no folder and falls
  // through to VST2.
  if (p.extension() == ".vst3" || std::filesystem::is_directory(p, ec))
    return Format::kVst3;
  return Format::kVst2;
}

LoadedPlugin::LoadedPlugin(const std::filesystem::path& path) : mFormat(FormatOf(path))
{
  if (mFormat == Format::kVst3)
  {
    mVst3Module = std::make_unique<Vst3Module>(path);
    mVst3 = std::make_unique<Vst3Plugin>(*mVst3Module, mVst3Module->FindEffectClass());
  }
  else
  {
    mVst2Module = std::make_unique<Vst2Module>(path);
    mVst2 = std::make_unique<Vst2Plugin>(*mVst2Module);
  }
}

// Out of line, where the format classes are complete.
LoadedPlugin::~LoadedPlugin() = default;

HostedPlugin& LoadedPlugin::Plugin() noexcept
{
  if (mVst3)
    return *mVst3;
  return *mVst2;
}

std::unique_ptr<HostedEditor> LoadedPlugin::MakeEditor()
{
  if (mVst3)
    return std::make_unique<Vst3Editor>(*mVst3);
  return std::make_unique<Vst2Editor>(*mVst2);
}
} // namespace vchost
