#pragma once

#include "AaxHostServices.h"
#include "AaxRecordingCollection.h"

#include <filesystem>

namespace vchost
{
/** A loaded AAX module, registered the way an AAX host registers a plug-in: its one entry,
 *  ACFRegisterPlugin, is called with a recording collection and the host's assertion service. Loading
 *  throws std::runtime_error with a message for the user. Host thread. */
class AaxModule
{
public:
  /** Loads the module: a .aaxplugin folder (Contents/x86_64-linux/<name>.so inside) or the library. */
  explicit AaxModule(const std::filesystem::path& path);
  ~AaxModule();
  AaxModule(const AaxModule&) = delete;
  AaxModule& operator=(const AaxModule&) = delete;

  /** Registers the module once (FailCall rules set before it apply); gives the entry's result. */
  AAX_Result Register();
  bool Registered() const noexcept { return mRegistered; }
  AAX_Result RegistrationResult() const noexcept { return mResult; }

  const std::filesystem::path& Binary() const noexcept { return mBinary; }
  AaxRecordingCollection& Collection() noexcept { return mCollection; }
  const AaxRecordingCollection& Collection() const noexcept { return mCollection; }
  const AaxHostServices& HostServices() const noexcept { return mHostServices; }

  /** The effect registered under that ID (the first one when empty); throws when there is none. */
  const AaxRecordingCollection::Effect& FindEffect(const std::string& effectID = {}) const;

private:
  void* mLibrary = nullptr;
  std::filesystem::path mBinary;
  AAX_Result (*mRegister)(AAX_IHostServices*, AAX_ICollection*) = nullptr;
  AaxRecordingCollection mCollection;
  AaxHostServices mHostServices{mCollection.Recording()};
  bool mRegistered = false;
  AAX_Result mResult = AAX_SUCCESS;
};
} // namespace vchost
