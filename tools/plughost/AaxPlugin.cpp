/*
 * Wraps one AAX effect instance. The constructor makes it through the descriptor's create
 * procedure and reads each parameter's ID, name, steps and default value. Initialize picks a
 * process procedure whose input and output stem formats both match the channel count, hands the
 * instance a new controller, and keeps the channel count only on success. Process builds a context
 * for that procedure, while parameter and chunk calls go straight to the instance.
 */
#include "AaxPlugin.h"

#include <cctype>
#include <stdexcept>

namespace vchost
{
namespace
{
uint32_t StemFor(int channels)
{
  // Only 1 channel (mono) and 2 channels (stereo) map to a stem format; every other count gives
  // none.
  return channels == 1 ? AAX_eStemFormat_Mono : channels == 2 ? AAX_eStemFormat_Stereo : AAX_eStemFormat_None;
}

bool SameText(const std::string& a, const std::string& b)
{
  // Compares ASCII case-insensitively; the unsigned char cast keeps tolower defined for bytes
  // above 127.
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
} // namespace

AaxPlugin::AaxPlugin(const AaxRecordingCollection::Effect& effect) : mDescription(effect)
{
  auto create = reinterpret_cast<AAX_CCreateEffectParametersProc>(
      effect.descriptor->FindProcedure(kAAX_ProcPtrID_Create_EffectParameters));
  if (!create)
    throw std::runtime_error("effect \"" + effect.id + "\" has no create-effect-parameters procedure");
  mEffect.reset(create());
  if (!mEffect)
    throw std::runtime_error("effect \"" + effect.id + "\" made no instance");
  int32_t count = 0;
  if (mEffect->GetNumberOfParameters(&count) != AAX_SUCCESS)
    throw std::runtime_error("the instance does not say how many parameters it has");
  for (int32_t i = 0; i < count; ++i)
  {
    AAX_CParamID id = nullptr;
    // The name is read into a zeroed buffer; both the name and the ID are copied into strings in
    // the Param.
    char name[256] = {};
    int32_t steps = 0;
    double defaultValue = 0.0;
    // Any failing query for any parameter aborts construction, and the instance made so far is
    // released with it.
    if (mEffect->GetParameterIDFromIndex(i, &id) != AAX_SUCCESS || !id ||
        mEffect->GetParameterName(id, name, sizeof(name)) != AAX_SUCCESS ||
        mEffect->GetParameterNumberOfSteps(id, &steps) != AAX_SUCCESS ||
        mEffect->GetParameterDefaultNormalizedValue(id, &defaultValue) != AAX_SUCCESS)
      throw std::runtime_error("the instance does not describe parameter " + std::to_string(i));
    mParams.push_back({id, name, steps, defaultValue});
  }
}

AaxPlugin::~AaxPlugin()
{
  // Uninitialize is called only once Initialize has run, which a non-empty controller list shows.
  if (mEffect && !mControllers.empty())
    mEffect->Uninitialize();
}

AAX_Result AaxPlugin::Initialize(double sampleRate, int channels)
{
  const uint32_t stem = StemFor(channels);
  // Cleared first, so a throw leaves no procedure from an earlier configuration; when several
  // procedures match, the last one found is used.
  mProcess = nullptr;
  for (const AaxRecordingComponent* c : mDescription.descriptor->Components())
    for (const auto& p : c->ProcessProcs())
      if (p.properties->Find(AAX_eProperty_InputStemFormat) == static_cast<AAX_CPropertyValue>(stem) &&
          p.properties->Find(AAX_eProperty_OutputStemFormat) == static_cast<AAX_CPropertyValue>(stem))
        mProcess = p.proc;
  if (!mProcess)
    throw std::runtime_error("effect \"" + mDescription.id + "\" has no configuration with " +
                             std::to_string(channels) + " channel(s) in and out");
  // Each controller lives as long as the instance: it may keep any it was given, whatever the result.
  mControllers.push_back(std::make_unique<AaxController>(sampleRate, stem, stem));
  const AAX_Result r = mEffect->Initialize(mControllers.back().get());
  // A failed start leaves 0 channels, which is what Channels then reports.
  mChannels = r == AAX_SUCCESS ? channels : 0;
  return r;
}

const AaxPlugin::Param* AaxPlugin::FindParam(const std::string& name) const
{
  for (const Param& p : mParams)
    if (SameText(p.title, name))
      return &p;
  return nullptr;
}

std::optional<double> AaxPlugin::ParseValue(const std::string& id, const std::string& text) const
{
  double v = 0.0;
  if (mEffect->GetParameterValueFromString(id.c_str(), &v, text.c_str()) != AAX_SUCCESS)
    return std::nullopt;
  return v;
}

std::string AaxPlugin::ValueText(const std::string& id, double normalized) const
{
  char text[128] = {};
  if (mEffect->GetParameterValueString(id.c_str(), normalized, text, sizeof(text)) != AAX_SUCCESS)
    return "?";
  return text;
}

double AaxPlugin::Normalized(const std::string& id) const
{
  // The instance's result is ignored, so -1, which lies outside the 0..1 normalized range, stays
  // when the instance writes nothing.
  double v = -1.0;
  mEffect->GetParameterNormalizedValue(id.c_str(), &v);
  return v;
}

AAX_Result AaxPlugin::SetParam(const std::string& id, double normalized)
{
  return mEffect->SetParameterNormalizedValue(id.c_str(), normalized);
}

void AaxPlugin::Process(float* const* inputs, float* const* outputs, int nFrames)
{
  if (!mProcess)
    throw std::logic_error("the instance is not initialised");
  // Input and output channel counts both come from the last Initialize, and the buffer pointers
  // are passed as given.
  AAX_SProcessContext context;
  context.mEffect = mEffect.get();
  context.mInputs = inputs;
  context.mOutputs = outputs;
  context.mNumInputChannels = mChannels;
  context.mNumOutputChannels = mChannels;
  context.mNumSamples = nFrames;
  mProcess(&context);
}

AAX_CTypeID AaxPlugin::ChunkID() const
{
  int32_t n = 0;
  AAX_CTypeID id = 0;
  // Only the first chunk is used; having no chunk at all, or a failing query, throws.
  if (mEffect->GetNumberOfChunks(&n) != AAX_SUCCESS || n < 1 ||
      mEffect->GetChunkIDFromIndex(0, &id) != AAX_SUCCESS)
    throw std::runtime_error("the instance has no chunk");
  return id;
}

std::vector<uint8_t> AaxPlugin::SaveChunk() const
{
  const AAX_CTypeID id = ChunkID();
  uint32_t size = 0;
  if (mEffect->GetChunkSize(id, &size) != AAX_SUCCESS)
    throw std::runtime_error("the instance does not give its chunk size");
  // The buffer gets the announced size, then is cut to the fSize the instance leaves in the chunk.
  std::vector<uint8_t> bytes(size);
  AAX_SPlugInChunk chunk;
  chunk.fSize = size;
  chunk.fData = bytes.data();
  const AAX_Result r = mEffect->GetChunk(id, &chunk);
  if (r != AAX_SUCCESS)
    throw std::runtime_error("the instance refused its chunk (result " + aaxtext::Result(r) + ")");
  bytes.resize(chunk.fSize);
  return bytes;
}

AAX_Result AaxPlugin::LoadChunk(const std::vector<uint8_t>& bytes)
{
  AAX_SPlugInChunk chunk;
  // The ID is asked of the instance, so loading throws when the instance reports no chunk.
  chunk.fChunkID = ChunkID();
  chunk.fSize = static_cast<uint32_t>(bytes.size());
  chunk.fData = const_cast<uint8_t*>(bytes.data());
  return mEffect->SetChunk(chunk.fChunkID, &chunk);
}
} // namespace vchost
