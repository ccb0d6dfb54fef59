/*
 * Loads a VST2 shared library and finds its entry point, trying VSTPluginMain before main; the
 * library stays loaded until destruction.
 */
#include "Vst2Module.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace vchost
{
Vst2Module::Vst2Module(const std::filesystem::path& file) : mFile(file)
{
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw std::runtime_error("no such plug-in file: " + file.string() + " (a VST2 plug-in is a .so file)");
  // A relative name must not send dlopen searching the library path.
  const std::filesystem::path path = file.is_absolute() ? file : std::filesystem::absolute(file, ec);
  // RTLD_NOW resolves every symbol at load, so unresolved ones fail here with dlerror's message;
  // RTLD_LOCAL keeps the library's symbols away from other libraries.
  mLibrary = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mLibrary)
    throw std::runtime_error(std::string("cannot load ") + file.string() + ": " + dlerror());
  for (const char* name : {"VSTPluginMain", "main"})
  {
    mEntry = reinterpret_cast<Entry>(dlsym(mLibrary, name));
    if (mEntry)
    {
      mEntryName = name;
      return;
    }
  }
  // The destructor does not run when the constructor throws, so the library is closed here.
  dlclose(mLibrary);
  throw std::runtime_error(file.string() + " exports neither VSTPluginMain nor main");
}

Vst2Module::~Vst2Module()
{
  dlclose(mLibrary);
}
} // namespace vchost
