#include "ModuleResources.h"

#include <dlfcn.h>
#include <filesystem>

std::string ModuleResources::ModuleFolderOf(const void* address)
{
  Dl_info info{};
  if (dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
    return {};
  std::error_code ec;
  std::filesystem::path path(info.dli_fname);
  // The loader names the main program as it was started, possibly relative: ask the kernel instead.
  if (path.is_relative())
    path = "/proc/self/exe";
  path = std::filesystem::canonical(path, ec);
  if (ec)
    return {};
  return path.parent_path().string();
}

std::string ModuleResources::ResourceFolderFor(const std::string& moduleFolder)
{
  if (moduleFolder.empty())
    return {};
  // Contents/x86_64-linux/<module>.so -> Contents/Resources
  return (std::filesystem::path(moduleFolder).parent_path() / "Resources").string();
}

std::string ModuleResources::Folder()
{
  return ResourceFolderFor(ModuleFolderOf(reinterpret_cast<const void*>(&ModuleResources::Folder)));
}
