#pragma once

#include "AAX_CIPlugParameters.h"
#include "IPlugAPIBase.h"

#include <atomic>
#include <string>
#include <vector>

class AAX_IController;

namespace iplug
{

/** The AAX format base: the instance the host drives through AAX_IEffectParameters, and the block it renders
 *  through the components' process procedure.
 *
 *  Nothing is announced when the instance is made: it runs with what its constructor set until the host
 *  sets a parameter or a chunk. Initialize takes the host's sample rate and stem formats and resets. A block
 *  longer than the last block size (512 at the start) resets first, on the audio thread, and its length
 *  becomes the block size. Automation arrives on host threads. The one host chunk, with the plug-in's
 *  unique ID, holds exactly the state chunk. Parameter IDs are the indices as decimal text ("0", "1", ...).
 *
 *  Threads: the AAX_IEffectParameters calls are made on host threads (never two at once for one
 *  instance); blocks come on the audio thread. */
class IPlugAAX : public IPlugAPIBase, public AAX_CIPlugParameters
{
public:
  IPlugAAX(const InstanceInfo& info, const Config& config);
  ~IPlugAAX() override;

  /** The block size the instance last reset for; grows with longer blocks. Any thread. */
  int GetAnnouncedBlockSize() const noexcept { return mAnnouncedBlockSize.load(std::memory_order_relaxed); }
  /** The ID text of parameter paramIdx; null when out of range. */
  AAX_CParamID ParamID(int paramIdx) const noexcept;
  /** The index of a parameter ID text; -1 for anything else. */
  int ParamIndex(AAX_CParamID id) const noexcept;

  // AAX_IEffectParameters, host threads.
  AAX_Result Initialize(AAX_IController* controller) override;
  AAX_Result Uninitialize() override;
  AAX_Result GetNumberOfParameters(int32_t* count) const override;
  AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CParamID* id) const override;
  AAX_Result GetParameterName(AAX_CParamID id, char* name, int32_t capacity) const override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
  AAX_Result GetParameterValueString(AAX_CParamID id, double value, char* text,
                                     int32_t capacity) const override;
  AAX_Result GetParameterValueFromString(AAX_CParamID id, double* value, const char* text) const override;
  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;

  // The plug-in's own edits (its editor) reach the host's automation. UI thread.
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChange(int paramIdx) override;
  void EndInformHostOfParamChange(int paramIdx) override;

protected:
  /** One block: the long-block reset, then the host's 32-bit buffers through the plug-in. Audio thread. */
  void RenderAudio(const AAX_SProcessContext& context) noexcept override;

private:
  /** The state chunk as the host sees it; throws std::bad_alloc when memory runs out. Host thread. */
  IByteChunk MakeChunk() const;

  std::vector<std::string> mParamIDs;
  std::atomic<AAX_IController*> mController{nullptr};
  std::atomic<bool> mInitialized{false};
  std::atomic<int> mAnnouncedBlockSize{kDefaultBlockSize};
};

/** Makes the plug-in object for the create-effect-parameters procedure; defined by the plug-in's AAX entry.
 *  Throws when the object cannot be made. Host thread. */
IPlugAAX* MakePlug(const InstanceInfo& info);

} // namespace iplug
