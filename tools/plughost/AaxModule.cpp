/*
 * Loads an AAX library with dlopen, finds its ACFRegisterPlugin entry, and calls it once against
 * the module's own collection and assertion service. After that, effects are looked up by ID in
 * the collection. The library stays loaded until the module is destroyed.
 */
#include "AaxModule.h"
#include "Vst3Module.h"

#include <dlfcn.h>
#include <stdexcept>

namespace vchost
{
AaxModule::AaxModule(const std::filesystem::path& path)
{
  std::error_code ec;
  // A .aaxplugin folder holds its library where a .vst3 bundle does.
  mBinary = std::filesystem::is_directory(path, ec) ? Vst3Module::BinaryPath(path) : path;
  if (!std::filesystem::is_regular_file(mBinary, ec))
    throw std::runtime_error("no AAX module at " + mBinary.string());
  mLibrary = dlopen(mBinary.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!mLibrary)
    throw std::runtime_error(std::string("cannot load ") + mBinary.string() + ": " + dlerror());
  mRegister = reinterpret_cast<AAX_Result (*)(AAX_IHostServices*, AAX_ICollection*)>(
      dlsym(mLibrary, "ACFRegisterPlugin"));
  if (!mRegister)
  {
    // The destructor never runs for a constructor that throws, so the library is closed here.
    dlclose(mLibrary);
    throw std::runtime_error(mBinary.string() + " is not an AAX module: it lacks ACFRegisterPlugin");
  }
}

AaxModule::~AaxModule()
{
  if (mLibrary)
    dlclose(mLibrary);
}

AAX_Result AaxModule::Register()
{
  if (mRegistered)
    throw std::logic_error("the module is registered already");
  // The flag is set before the call, so a registration that fails or throws cannot be run again.
  mRegistered = true;
  mResult = mRegister(&mHostServices, &mCollection);
  return mResult;
}

const AaxRecordingCollection::Effect& AaxModule::FindEffect(const std::string& effectID) const
{
  for (const auto& e : mCollection.Effects())
    if (effectID.empty() || e.id == effectID)
      return e;
  throw std::runtime_error(mBinary.string() + " registered no effect" +
                           (effectID.empty() ? std::string() : " \"" + effectID + "\"") +
                           " (registration result " + aaxtext::Result(mResult) + ")");
}
} // namespace vchost
