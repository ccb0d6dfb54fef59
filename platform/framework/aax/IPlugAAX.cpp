/*
 * Adapts a plug-in instance to the AAX effect-parameters interface. The host names parameters by
 * decimal ID text, which ParamID and ParamIndex map to and from indices, and reaches state through
 * a single chunk keyed by the plug-in's unique ID and built by SerializeState. Initialize stores
 * the controller, applies the host's sample rate and channel counts, resets, and only then sets
 * the flag that lets RenderAudio pass blocks to the plug-in. The controller pointer is shared by
 * the host, editor and restore paths through an atomic, and each path checks it for null because
 * Uninitialize clears it. Edits made in the plug-in's own editor go back to the host as touch,
 * set-value and release requests.
 */
#include "IPlugAAX.h"
#include "CopyText.h"

#include "WDL_String.h"
#include "aax/AAX_IController.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

namespace iplug
{
namespace
{
/** Copies text into a host buffer, cut to fit and zero-terminated; a missing or empty buffer is refused. */
AAX_Result AnswerText(const char* text, char* dst, int32_t capacity) noexcept
{
  // A non-positive capacity leaves no room even for the terminator, so nothing is written and the
  // host gets a null-object error.
  if (dst == nullptr || capacity <= 0)
    return AAX_ERROR_NULL_OBJECT;
  CopyText(dst, text, static_cast<size_t>(capacity));
  return AAX_SUCCESS;
}
/** What the host asks of one parameter: unknown IDs and missing answer slots are refused. */
template <class T, class Read>
AAX_Result AnswerFor(const IParam* param, T* answer, Read read)
{
  // The parameter is checked before the slot, so an unknown ID reports invalid-argument even when
  // the answer pointer is also null.
  if (param == nullptr)
    return AAX_ERROR_INVALID_ARGUMENT;
  if (answer == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  *answer = static_cast<T>(read(*param));
  return AAX_SUCCESS;
}
} // namespace

IPlugAAX::IPlugAAX(const InstanceInfo& info, const Config& config) : IPlugAPIBase(info, config)
{
  // The ID texts are built once here and never changed afterwards, so the pointers ParamID hands
  // to the host stay valid for the instance's life.
  mParamIDs.reserve(static_cast<size_t>(NParams()));
  for (int i = 0; i < NParams(); ++i)
    mParamIDs.push_back(std::to_string(i));
}

IPlugAAX::~IPlugAAX() = default;

AAX_CParamID IPlugAAX::ParamID(int paramIdx) const noexcept
{
  // Out-of-range indices, including the -1 that ParamIndex returns, give null, which
  // GetParameterIDFromIndex and the Inform methods treat as unknown.
  return paramIdx >= 0 && paramIdx < static_cast<int>(mParamIDs.size())
             ? mParamIDs[static_cast<size_t>(paramIdx)].c_str()
             : nullptr;
}

int IPlugAAX::ParamIndex(AAX_CParamID id) const noexcept
{
  if (id == nullptr)
    return -1;
  const char* end = id + std::strlen(id);
  int idx = -1;
  // For "07", from_chars reads 7 and stops at the end of the text, so only the final strcmp
  // against ParamID(7) = "7" rejects it.
  const auto [ptr, ec] = std::from_chars(id, end, idx);
  // Only the texts we hand out: no sign, no leading zeros, nothing after the digits.
  if (ec != std::errc() || ptr != end || idx < 0 || idx >= NParams() || std::strcmp(ParamID(idx), id) != 0)
    return -1;
  return idx;
}

AAX_Result IPlugAAX::Initialize(AAX_IController* controller)
{
  if (controller == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  double rate = 0.0;
  uint32_t inFormat = AAX_eStemFormat_None;
  uint32_t outFormat = AAX_eStemFormat_None;
  // A failed controller query returns before anything is stored, so a refused Initialize leaves
  // the previous controller and settings in place.
  if (controller->GetSampleRate(&rate) != AAX_SUCCESS ||
      controller->GetInputStemFormat(&inFormat) != AAX_SUCCESS ||
      controller->GetOutputStemFormat(&outFormat) != AAX_SUCCESS)
    return AAX_ERROR_INVALID_ARGUMENT;
  const int nIn = AAX_StemFormatChannelCount(inFormat);
  const int nOut = AAX_StemFormatChannelCount(outFormat);
  // !(rate > 0.0) rejects zero, negative and NaN rates, isfinite rejects infinity, and channel
  // counts that LegalIO refuses end the call too.
  if (!(rate > 0.0) || !std::isfinite(rate) || !LegalIO(nIn, nOut))
    return AAX_ERROR_INVALID_ARGUMENT;

  mController.store(controller);
  SetSampleRate(rate);
  SetChannelConnections(kInput, nIn);
  SetChannelConnections(kOutput, nOut);
  // The reset runs after the new rate and channel connections are set, so the plug-in resets for
  // the host's settings.
  OnReset();
  // The flag is stored last with sequentially consistent ordering, so an audio thread that reads
  // true also sees the rate and connections set above.
  mInitialized.store(true);
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::Uninitialize()
{
  // The flag is cleared first so later blocks only write silence; clearing the controller then
  // makes the Inform methods and SetChunk post nothing to the host.
  mInitialized.store(false);
  mController.store(nullptr);
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetNumberOfParameters(int32_t* count) const
{
  if (count == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  *count = NParams();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterIDFromIndex(int32_t index, AAX_CParamID* id) const
{
  if (id == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  *id = ParamID(index);
  // The slot is written even when the index is out of range, holding null alongside the error.
  return *id != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_ARGUMENT;
}

AAX_Result IPlugAAX::GetParameterName(AAX_CParamID id, char* name, int32_t capacity) const
{
  const IParam* param = GetParam(ParamIndex(id));
  if (param == nullptr)
    return AAX_ERROR_INVALID_ARGUMENT;
  return AnswerText(param->GetName(), name, capacity);
}

AAX_Result IPlugAAX::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const
{
  return AnswerFor(GetParam(ParamIndex(id)), steps,
                   [](const IParam& p) { return p.GetStepped() ? p.NSteps() : 0; });
}

AAX_Result IPlugAAX::GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const
{
  return AnswerFor(GetParam(ParamIndex(id)), value, [](const IParam& p) { return p.GetDefault(true); });
}

AAX_Result IPlugAAX::GetParameterNormalizedValue(AAX_CParamID id, double* value) const
{
  return AnswerFor(GetParam(ParamIndex(id)), value, [](const IParam& p) { return p.GetNormalized(); });
}

AAX_Result IPlugAAX::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
  const int idx = ParamIndex(id);
  // NaN and infinities are refused outright; finite values outside 0..1 are clamped, so 1.5 is set
  // as 1.0.
  if (idx < 0 || !std::isfinite(value))
    return AAX_ERROR_INVALID_ARGUMENT;
  // A host thread: the plug-in takes what concerns the audio thread at its next block.
  SetParameterValueFromHost(idx, std::clamp(value, 0.0, 1.0));
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterValueString(AAX_CParamID id, double value, char* text,
                                             int32_t capacity) const
{
  const IParam* param = GetParam(ParamIndex(id));
  if (param == nullptr || !std::isfinite(value))
    return AAX_ERROR_INVALID_ARGUMENT;
  try
  {
    // The host may ask about any value, not only the current one; it is clamped like a set value
    // and mapped to the plain value that GetDisplay formats.
    const double plain = param->FromNormalized(std::clamp(value, 0.0, 1.0));
    WDL_String display;
    param->GetDisplay(plain, false, display);
    std::string shown = display.Get();
    // A number carries its unit; a display text ("Two") stands alone.
    const bool isText = param->GetDisplayText(static_cast<int>(std::lround(plain)))[0] != '\0';
    if (!isText && param->GetUnitLabel()[0] != '\0')
      shown = shown + " " + param->GetUnitLabel();
    return AnswerText(shown.c_str(), text, capacity);
  }
  catch (const std::bad_alloc&)
  {
    return AAX_ERROR_OUT_OF_MEMORY;
  }
}

AAX_Result IPlugAAX::GetParameterValueFromString(AAX_CParamID id, double* value, const char* text) const
{
  const IParam* param = GetParam(ParamIndex(id));
  if (param == nullptr)
    return AAX_ERROR_INVALID_ARGUMENT;
  if (value == nullptr || text == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  double plain = 0.0;
  // Text the parameter cannot parse is refused and leaves *value untouched.
  if (!param->StringToValue(text, plain))
    return AAX_ERROR_INVALID_ARGUMENT;
  *value = param->ToNormalized(plain);
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetNumberOfChunks(int32_t* count) const
{
  if (count == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
  if (chunkID == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  if (index != 0)
    return AAX_ERROR_INVALID_ARGUMENT;
  *chunkID = static_cast<AAX_CTypeID>(GetUniqueID());
  return AAX_SUCCESS;
}

IByteChunk IPlugAAX::MakeChunk() const
{
  IByteChunk chunk;
  SerializeState(chunk);
  return chunk;
}

AAX_Result IPlugAAX::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const
{
  if (size == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  try
  {
    *size = static_cast<uint32_t>(MakeChunk().Size());
  }
  catch (const std::bad_alloc&)
  {
    return AAX_ERROR_OUT_OF_MEMORY;
  }
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
  if (chunk == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  try
  {
    const IByteChunk state = MakeChunk();
    const auto size = static_cast<uint32_t>(state.Size());
    // Nothing is copied into a buffer smaller than the state, or into a missing buffer when the
    // state is non-empty; fSize then reports the size needed, so a 120-byte state offered 100
    // bytes returns the error with fSize set to 120.
    if (size > chunk->fSize || (size > 0 && chunk->fData == nullptr))
    {
      chunk->fSize = size; // what the host has to give
      return AAX_ERROR_BUFFER_TOO_SMALL;
    }
    if (size > 0)
      std::memcpy(chunk->fData, state.GetData(), size);
    // ID and size are written only after the copy has succeeded.
    chunk->fChunkID = chunkID;
    chunk->fSize = size;
  }
  catch (const std::bad_alloc&)
  {
    return AAX_ERROR_OUT_OF_MEMORY;
  }
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
  // A zero-size chunk with null data passes and is read as empty state.
  if (chunk == nullptr || (chunk->fSize > 0 && chunk->fData == nullptr))
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  // An oversized chunk is refused before any copy, so its size never drives an allocation.
  if (chunk->fSize > static_cast<uint32_t>(kMaxStateBytes))
    return AAX_ERROR_INVALID_CHUNK_DATA;
  bool fits = false;
  try
  {
    IByteChunk state;
    // The host's bytes are copied into an IByteChunk so UnserializeState reads them from position
    // 0 of its own buffer.
    state.PutBytes(chunk->fData, static_cast<int>(chunk->fSize));
    const int end = UnserializeState(state, 0);
    // A negative end marks a failed read, and an end past the copied bytes is also counted as
    // failure.
    fits = end >= 0 && end <= state.Size();
  }
  catch (const std::bad_alloc&)
  {
    return AAX_ERROR_OUT_OF_MEMORY;
  }
  // Host and editor learn every value the instance holds now, whatever the restore managed.
  AAX_IController* controller = mController.load();
  // With no controller, before Initialize or after Uninitialize, only the editor side is told the
  // values.
  for (int i = 0; i < NParams(); ++i)
  {
    const double normalized = GetParam(i)->GetNormalized();
    if (controller != nullptr)
      controller->PostCurrentValue(ParamID(i), normalized);
    SendParameterValueFromAPI(i, normalized, true);
  }
  // A chunk that holds no readable state (cut short, a length it does not hold, a text the plug-in
  // refuses) is damaged; the plug-in has changed nothing then.
  return fits ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_DATA;
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  AAX_IController* controller = mController.load();
  // Indices with no ID text, and calls made while no controller is attached, are dropped.
  if (controller != nullptr && ParamID(paramIdx) != nullptr)
    controller->PostSetValueRequest(ParamID(paramIdx), normalizedValue);
}

// Begin and End bracket an editor gesture as touch and release requests, under the same guards as
// InformHostOfParamChange.
void IPlugAAX::BeginInformHostOfParamChange(int paramIdx)
{
  AAX_IController* controller = mController.load();
  if (controller != nullptr && ParamID(paramIdx) != nullptr)
    controller->PostTouchRequest(ParamID(paramIdx));
}

void IPlugAAX::EndInformHostOfParamChange(int paramIdx)
{
  AAX_IController* controller = mController.load();
  if (controller != nullptr && ParamID(paramIdx) != nullptr)
    controller->PostReleaseRequest(ParamID(paramIdx));
}

void IPlugAAX::RenderAudio(const AAX_SProcessContext& context) noexcept
{
  AudioThreadScope scope(*this);
  const int nFrames = context.mNumSamples;
  // A zero or negative length renders nothing and leaves the outputs untouched.
  if (nFrames <= 0)
    return;
  // The host's channels, as many as it says it gives; the processor stands in for the missing ones.
  std::array<float*, kMaxChannels> in{};
  std::array<float*, kMaxChannels> out{};
  // A null channel array counts as no channels, and counts are clamped to kMaxChannels, so host
  // channels past that limit are neither passed on nor silenced; unused slots stay null.
  const int nIn = context.mInputs != nullptr ? std::clamp(context.mNumInputChannels, 0, kMaxChannels) : 0;
  const int nOut = context.mOutputs != nullptr ? std::clamp(context.mNumOutputChannels, 0, kMaxChannels) : 0;
  std::copy_n(context.mInputs, nIn, in.begin());
  std::copy_n(context.mOutputs, nOut, out.begin());

  // NChannelsConnected(kOutput) is the output count Initialize set; before Initialize, or after
  // Uninitialize, no channel goes through the plug-in.
  const int nRendered = mInitialized.load() ? NChannelsConnected(kOutput) : 0;
  if (nRendered > 0)
  {
    // With 512 announced, a 1024-frame block stores 1024 and resets; later 256-frame blocks do not
    // reset and the size stays 1024. Relaxed ordering suffices because only this thread writes it
    // after construction.
    if (nFrames > mAnnouncedBlockSize.load(std::memory_order_relaxed))
    {
      // Between blocks, on the audio thread; the conversion still runs in slices of its own buffers.
      mAnnouncedBlockSize.store(nFrames, std::memory_order_relaxed);
      OnReset();
    }
    // The arrays always hold kMaxChannels entries, with null beyond the host's channels.
    ProcessBuffers(in.data(), out.data(), nFrames);
  }
  // Outputs the plug-in does not fill (before Initialize, or beyond its layout) are silent.
  for (int c = nRendered; c < nOut; ++c)
    if (out[static_cast<size_t>(c)] != nullptr)
      std::fill_n(out[static_cast<size_t>(c)], nFrames, 0.0f);
}

} // namespace iplug
