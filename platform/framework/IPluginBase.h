#pragma once

#include "Config.h"
#include "IByteChunk.h"
#include "IEditorDelegate.h"
#include "IParam.h"
#include "IPlugConstants.h"
#include "IPreset.h"
#include "InstanceInfo.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace iplug
{

/** The format-independent half of a plug-in: configuration, parameters, preset slots, host state, fxp files,
 *  host identity, and the editor delegate side. Announces nothing and calls no hook while it is built. */
class IPluginBase : public IEditorDelegate
{
public:
  IPluginBase(const InstanceInfo& info, const Config& config);
  ~IPluginBase() override = default;

  const Config& GetConfig() const noexcept { return mConfig; }
  const InstanceInfo& GetInstanceInfo() const noexcept { return mInstanceInfo; }
  const char* GetPluginName() const noexcept { return mConfig.pluginName; }
  int GetPluginVersion(bool decimal) const noexcept
  {
    return decimal ? DecimalVersion(mConfig.vendorVersion) : mConfig.vendorVersion;
  }
  int GetUniqueID() const noexcept { return mConfig.uniqueID; }

  // Parameters. The objects live as long as the plug-in.
  int NParams() const override { return mNParams; }
  IParam* GetParam(int paramIdx) override;
  const IParam* GetParam(int paramIdx) const override;

  /** After the framework changed parameter paramIdx, on the thread of the change. Override this form. */
  virtual void OnParamChange(int paramIdx) { (void)paramIdx; }
  /** The framework's form: forwards to OnParamChange(paramIdx). */
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);

  /** Announces every parameter in index order: OnParamChange(i, source), then the editor notification of
   *  its normalised value. Any thread; the editor gets the values on the UI thread. */
  void OnParamReset(EParamSource source);

  // Host state. Host thread.
  /** Appends the state; true when the chunk holds bytes afterwards. Default: each parameter's raw value. */
  virtual bool SerializeState(IByteChunk& chunk) const;
  /** Reads the state at startPos; returns the position past it or -1. */
  virtual int UnserializeState(const IByteChunk& chunk, int startPos);

  // Preset slots. Host and UI threads may use them at once: each call takes the slots' lock, which the
  // audio thread never takes. Out of memory throws std::bad_alloc and leaves the slots as they were.
  int NPresets() const noexcept { return static_cast<int>(mPresets.size()); }
  int GetCurrentPresetIdx() const noexcept { return mCurrentPresetIdx.load(); }
  /** Name of slot idx, "" when out of range. */
  std::string GetPresetName(int idx) const;
  bool GetPresetInitialized(int idx) const;
  /** Renames slot idx to at most maxLength characters of name; false (nothing changed) when idx is out of
   *  range or name is null. Host or UI thread. */
  bool SetPresetName(int idx, const char* name, int maxLength = IPreset::kMaxNameLength);
  /** Copy of the state held by slot idx (empty when out of range). */
  IByteChunk GetPresetChunk(int idx) const;
  /** The first slot not yet in use among the first nPresets takes the name (or "Empty") and the current
   *  state; nothing when all are in use. */
  void MakeDefaultPreset(const char* name = nullptr, int nPresets = 1);
  /** Every slot not yet in use: in use, named "Empty", holding the current state. Throws (every slot as it
   *  was) when the state cannot be written. */
  void EnsureDefaultPreset();
  /** Restores slot idx through UnserializeState; false when the slot is unused or the read returns below 1.
   */
  bool RestorePreset(int idx);

  // fxp program files (parameter form), any non-audio thread. On failure *whyNot (when given) says why in
  // plain words, for a user who chose the file ("No space left on device", "Not a preset of this plug-in").
  /** Writes the current parameters and the current slot's name beside the file, then renames it over the
   *  file; false (nothing written, an existing file as it was) on an empty path or a file that cannot be
   *  written. */
  bool SavePresetAsFXP(const char* path, std::string* whyNot = nullptr);
  /** Applies an fxp file of this plug-in; a refused or unreadable file (or one that is not a regular file)
   *  changes nothing and gives false. The caller announces the new values (OnParamReset). */
  bool LoadPresetFromFXP(const char* path, std::string* whyNot = nullptr);
  /** The fxp reader on bytes in memory; same answers as LoadPresetFromFXP. */
  bool LoadPresetFromFXPData(const uint8_t* data, size_t size, std::string* whyNot = nullptr);
  /** The fxp writer into memory. */
  std::vector<uint8_t> MakeFXPData() const;

  // Host identity and host notifications.
  /** Wrappers pass the host's product name once they know it. */
  void SetHost(const char* hostName, int version = 0);
  EHost GetHost() const noexcept { return mHost; }
  int GetHostVersion() const noexcept { return mHostVersion; }
  /** The loaded preset changed the current slot; wrappers tell their host. Thread of the load. */
  virtual void InformHostOfPresetChange() {}

protected:
  /** Serialises every parameter's raw value as a double, in index order. */
  bool SerializeParams(IByteChunk& chunk) const;
  int UnserializeParams(const IByteChunk& chunk, int startPos);

private:
  /** The current state for a slot; throws when it cannot be written. */
  IByteChunk StateForSlot() const;

  Config mConfig;
  InstanceInfo mInstanceInfo;
  int mNParams = 0;
  std::unique_ptr<IParam[]> mParams;
  /** Guards every slot's flag, name and state. */
  mutable std::mutex mPresetMutex;
  std::vector<IPreset> mPresets;
  std::atomic<int> mCurrentPresetIdx{0};
  EHost mHost = kHostUnknown;
  int mHostVersion = 0;
};

} // namespace iplug
