/*
 * Finds the editor's resource folder from the module's own file. The address is matched against
 * the kernel's list of mappings, the mapped path is made canonical, and the folder is chosen by
 * whether the file sits in a bundle, is a shared object, or is a program.
 */
#include "ModuleResources.h"

#include "ModuleHandle.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
/** The file mapped at an address, from the kernel's list of this process's mappings: always an absolute
 *  path, whatever name and working directory the module was loaded with. */
std::string MappedFileOf(const void* address)
{
  const auto where = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
  {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    fields >> range >> perms >> offset >> device >> inode;
    // The path is the rest of the line after the inode, so a path with spaces stays whole.
    // Anonymous mappings have no path, and names such as [heap] do not start with '/'; both are
    // skipped below.
    std::getline(fields >> std::ws, path);
    const size_t dash = range.find('-');
    if (dash == std::string::npos || path.empty() || path[0] != '/')
      continue;
    const std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
    const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
    // The range's end is exclusive.
    if (where >= start && where < end)
      return path;
  }
  return {};
}
} // namespace

std::string ModuleResources::ModuleFileOf(const void* address)
{
  if (!address)
    return {};
  const std::string file = MappedFileOf(address);
  if (file.empty())
    return {};
  std::error_code ec;
  // This resolves symlinks and relative parts; any error gives an empty result instead of a path.
  const std::filesystem::path path = std::filesystem::canonical(file, ec);
  return ec ? std::string() : path.string();
}

std::string ModuleResources::ResourceFolderFor(const std::string& moduleFile)
{
  if (moduleFile.empty())
    return {};
  const std::filesystem::path file(moduleFile);
  const std::filesystem::path folder = file.parent_path();
  // For example, /b/X.vst3/Contents/x86_64-linux/X.so gives /b/X.vst3/Contents/Resources.
  if (folder.parent_path().filename() == "Contents")
    return (folder.parent_path() / "Resources").string();
  // For example, /p/X.so gives the folder /p/X beside it.
  if (file.extension() == ".so")
    return (folder / file.stem()).string();
  // For example, /p/bin/tests gives /p/Resources.
  return (folder.parent_path() / "Resources").string();
}

std::string ModuleResources::Folder()
{
  const void* module = iplug::ModuleHandle::Get();
  if (!module)
    module = reinterpret_cast<const void*>(&ModuleResources::Folder);
  return ResourceFolderFor(ModuleFileOf(module));
}
