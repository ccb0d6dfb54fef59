#pragma once

#include "AaxController.h"
#include "AaxRecordingCollection.h"
#include "aax/AAX_IEffectParameters.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vchost
{
/** One instance of a registered AAX effect, made through the effect's create-effect-parameters procedure
 *  and driven as an AAX host drives it: initialised in one configuration, parameters set from host threads,
 *  blocks rendered through that configuration's process procedure, chunks saved and restored. Throws
 *  std::runtime_error when the instance cannot be made. Host thread, but Process (audio thread). */
class AaxPlugin
{
public:
  struct Param
  {
    std::string id;
    std::string title;
    int steps = 0;
    double defaultNormalized = 0.0;
  };

  explicit AaxPlugin(const AaxRecordingCollection::Effect& effect);
  ~AaxPlugin();
  AaxPlugin(const AaxPlugin&) = delete;
  AaxPlugin& operator=(const AaxPlugin&) = delete;

  /** Initialises the instance in the configuration with this many channels in and out; throws when the
   *  effect has no such configuration. Gives the instance's result. */
  AAX_Result Initialize(double sampleRate, int channels);
  int Channels() const noexcept { return mChannels; }

  const std::vector<Param>& Params() const noexcept { return mParams; }
  /** The parameter with that name (any case); null when none. */
  const Param* FindParam(const std::string& name) const;
  std::optional<double> ParseValue(const std::string& id, const std::string& text) const;
  std::string ValueText(const std::string& id, double normalized) const;
  double Normalized(const std::string& id) const;
  AAX_Result SetParam(const std::string& id, double normalized);

  /** One block of `channels` channels through the process procedure. Audio thread. */
  void Process(float* const* inputs, float* const* outputs, int nFrames);

  /** The instance's one chunk ID. */
  AAX_CTypeID ChunkID() const;
  /** The chunk, as a host saves it; throws when the instance refuses. */
  std::vector<uint8_t> SaveChunk() const;
  AAX_Result LoadChunk(const std::vector<uint8_t>& bytes);

  AAX_IEffectParameters* Effect() const noexcept { return mEffect.get(); }
  /** The controller of the last Initialize; null before. */
  AaxController* Controller() const noexcept
  {
    return mControllers.empty() ? nullptr : mControllers.back().get();
  }

private:
  const AaxRecordingCollection::Effect& mDescription;
  std::unique_ptr<AAX_IEffectParameters> mEffect;
  /** Every controller the instance was given: one that refuses a new start keeps the one it had. */
  std::vector<std::unique_ptr<AaxController>> mControllers;
  AAX_CProcessProc mProcess = nullptr;
  int mChannels = 0;
  std::vector<Param> mParams;
};
} // namespace vchost
