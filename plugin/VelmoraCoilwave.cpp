#include "plugin/VelmoraCoilwave.h"

#include "MainGUI.h"
#include "MakeGraphics.h"
#include "plugin/StateTextReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

using namespace iplug;

namespace
{

Config MakeConfig()
{
  Config config;
  config.nParams = kNumParams;
  config.nPresets = 1;
  config.channelIOStr = "1-1 2-2";
  config.pluginName = "VelmoraCoilwave";
  config.productName = "VelmoraCoilwave";
  config.mfrName = "Velmora";
  config.vendorVersion = 0x00010002;
  config.uniqueID = 0x6F504135; // the same word ends the VST3 class ID
  config.mfrID = MakeFourCC("Nolk");
  config.latency = 0;
  config.plugDoesMidiIn = false;
  config.plugDoesMidiOut = false;
  config.plugDoesMPE = false;
  config.plugDoesChunks = false;
  config.plugType = kEffect;
  config.plugHasUI = true;
  config.plugWidth = 800;
  config.plugHeight = 600;
  config.plugMinWidth = 400;
  config.plugMaxWidth = 1600;
  config.plugMinHeight = 300;
  config.plugMaxHeight = 1200;
  config.plugHostResize = false;
#if defined(VC_FORMAT_AAX)
  config.bundleID = "com.Velmora.aax.VelmoraCoilwave";
#else
  config.bundleID = "";
#endif
  return config;
}

// 1 + the "Springs Number" value; held to 1..3 so that no block indexes a spring that does not exist.
int SpringCount(double springsValue) noexcept
{
  if (!(springsValue >= 0.))
    return 1;
  return 1 + static_cast<int>(std::min(springsValue, 2.));
}

// The path in a message: text up to its zero, never past the data.
std::string PathFromMessage(int dataSize, const void* pData)
{
  if (pData == nullptr || dataSize <= 0)
    return {};
  const auto* text = static_cast<const char*>(pData);
  return std::string(text, strnlen(text, static_cast<size_t>(dataSize)));
}

} // namespace

VelmoraCoilwave::VelmoraCoilwave(const InstanceInfo& info) : PluginFormatBase(info, MakeConfig())
{
  for (int i = 0; i < kNumParams; ++i)
    mParamCache[static_cast<size_t>(i)].store(0.);
  mParamCache[7].store(1.);
  for (auto& peak : mPeaks)
    peak.store(0.);

  GetParam(kSpringsNumber)->InitEnum("Springs Number", 1, 3, "", 0, "");
  GetParam(kSpringsNumber)->SetDisplayText(0, "One");
  GetParam(kSpringsNumber)->SetDisplayText(1, "Two");
  GetParam(kSpringsNumber)->SetDisplayText(2, "Three");
  GetParam(kTime)->InitInt("Time", 56, 30, 100, "ms", 0, "");
  GetParam(kResonance)->InitInt("Resonance", 150, 50, 300, "Hz", 0, "");
  GetParam(kBrightness)->InitInt("Brightness", 4000, 3000, 6000, "Hz", 0, "");
  GetParam(kDecay)->InitPercentage("Decay", 100, 0, 100, 0, "");
  GetParam(kDensity)->InitPercentage("Density", 100, 0, 100, 0, "");
  GetParam(kDryWet)->InitPercentage("Dry/Wet", 30, 0, 100, 0, "");

  mMakeGraphicsFunc = [this]() { return MakeGraphics(*this, kEditorWidth, kEditorHeight, kEditorFPS, 1.f); };
  mLayoutFunc = [this](igraphics::IGraphics* pGraphics)
  {
    // A surface laid out again while open keeps its MainGUI: the LOAD and SAVE actions still point at it.
    if (mMainGUI)
      return;
    auto* gui = new MainGUI(pGraphics, "Velmora Coilwave");
    mMainGUI.Reset(
        gui, [](MainGUI* p) { delete p; },
        [](MainGUI& g, double* levels, int springsValue) { g.UpdateSprings(levels, springsValue); });
  };
}

VelmoraCoilwave::~VelmoraCoilwave() = default;

void VelmoraCoilwave::OnUIOpen()
{
  PluginFormatBase::OnUIOpen();
}

void VelmoraCoilwave::OnUIClose()
{
  mMainGUI.Reset();
}

void VelmoraCoilwave::OnParamChange(int paramIdx)
{
  if (paramIdx < 0 || paramIdx >= kNumParams)
    return;
  const IParam* param = GetParam(paramIdx);
  const double value = param->Value();
  mParamCache[static_cast<size_t>(paramIdx)].exchange(value);
  switch (paramIdx)
  {
  case kSpringsNumber:
    mNumSprings.store(SpringCount(value));
    break;
  case kDryWet:
    mParamCache[7].store(param->ToNormalized(value));
    break;
  default:
    // The springs belong to the audio thread: a change from elsewhere waits for the next block.
    if (IsAudioThread())
      ApplySpringSetting(paramIdx, value);
    else
      mPendingSettings.fetch_or(1u << paramIdx, std::memory_order_release);
    break;
  }
}

void VelmoraCoilwave::ApplySpringSetting(int paramIdx, double value) noexcept
{
  const double normalized = GetParam(paramIdx)->ToNormalized(value);
  static constexpr double kTimeScale[kNumSprings] = {1.0, 0.8, 0.9};
  for (size_t s = 0; s < mSprings.size(); ++s)
  {
    Spring& spring = mSprings[s];
    switch (paramIdx)
    {
    case kTime:
      spring.mTime = kTimeScale[s] * value;
      break;
    case kResonance:
      spring.mResonance = value;
      break;
    case kBrightness:
      spring.mBrightness = value;
      break;
    case kDecay:
      spring.mDecay = normalized;
      continue; // counts from the next sample: no recalculation
    case kDensity:
      spring.mDensity = normalized;
      break;
    default:
      return;
    }
    spring.Update();
  }
}

void VelmoraCoilwave::ApplyPendingSettings() noexcept
{
  if (mPendingSettings.load(std::memory_order_relaxed) == 0)
    return;
  const uint32_t pending = mPendingSettings.exchange(0, std::memory_order_acquire);
  for (int idx = kTime; idx <= kDensity; ++idx)
  {
    if (pending & (1u << idx))
      ApplySpringSetting(idx, mParamCache[static_cast<size_t>(idx)].load());
  }
}

void VelmoraCoilwave::OnReset()
{
  const double rate = GetSampleRate();
  // Truncated toward zero; rates an int cannot hold count as 0.
  mSampleRate = (rate >= 0. && rate < static_cast<double>(INT_MAX)) ? static_cast<int>(rate) : 0;
  for (auto& spring : mSprings)
  {
    spring.mSampleRate = mSampleRate;
    spring.Update();
  }
  // The springs ring on after the input stops: every host is told so, not only Logic, so that none cuts
  // the reverb off when the input ends.
  SetTailSize(0xFFFFFF);
}

void VelmoraCoilwave::OnIdle()
{
  if (GetUI() == nullptr || !mMainGUI)
    return;
  double levels[kNumSprings];
  for (size_t s = 0; s < mPeaks.size(); ++s)
    levels[s] = mPeaks[s].load(std::memory_order_relaxed);
  mMainGUI.UpdateSprings(levels, static_cast<int>(mParamCache[kSpringsNumber].load()));
}

bool VelmoraCoilwave::OnMessage(int msgTag, int, int dataSize, const void* pData)
{
  switch (msgTag)
  {
  case kMsgTagSavePreset:
  case kMsgTagLoadPreset:
  {
    const bool save = msgTag == kMsgTagSavePreset;
    const std::string path = PathFromMessage(dataSize, pData);
    std::string whyNot;
    const bool done =
        save ? SavePresetAsFXP(path.c_str(), &whyNot) : LoadPresetFromFXP(path.c_str(), &whyNot);
    if (done && !save)
      OnParamReset(kPresetRecall);
    // A file that could not be written or read is reported in the open editor, which asked for it.
    if (!done && mMainGUI)
      mMainGUI.Get()->ShowPresetFileFailure(
          save ? igraphics::EFileAction::Save : igraphics::EFileAction::Open, path.c_str(), whyNot.c_str());
    break;
  }
  default:
    break;
  }
  return true;
}

void VelmoraCoilwave::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
  ApplyPendingSettings();

  const int nOut = NChannelsConnected(kOutput);
  const int count = mNumSprings.load(std::memory_order_relaxed);
  for (auto& peak : mPeaks)
    peak.store(0., std::memory_order_relaxed);

  double scratch[kNumSprings][kMaxSliceFrames];
  for (int offset = 0; offset < nFrames; offset += kMaxSliceFrames)
  {
    const int n = std::min(nFrames - offset, kMaxSliceFrames);
    for (int s = 0; s < count; ++s)
    {
      std::copy_n(inputs[0] + offset, n, scratch[s]);
      mSprings[static_cast<size_t>(s)].Process(scratch[s], n);
      // Each spring's peak once per slice (levels only while an output is connected), held in a
      // register rather than in the atomic.
      if (nOut > 0)
      {
        std::atomic<double>& shared = mPeaks[static_cast<size_t>(s)];
        double peak = shared.load(std::memory_order_relaxed);
        for (int m = 0; m < n; ++m)
        {
          const double magnitude = std::fabs(scratch[s][m]);
          if (magnitude > peak)
            peak = magnitude;
        }
        shared.store(peak, std::memory_order_relaxed);
      }
    }
    // The mix as it stands for the slice (the host's changes arrive between blocks).
    const double mix = mParamCache[7].load(std::memory_order_relaxed);
    for (int c = 0; c < nOut; ++c)
    {
      const sample* in = inputs[c] + offset;
      sample* out = outputs[c] + offset;
      // One spring feeds both channels; two, one each; the third is added to both.
      const double* first = scratch[count == 1 ? 0 : c];
      const double* third = scratch[2];
      for (int m = 0; m < n; ++m)
      {
        const double wet = count == 1 || count == 2 ? first[m] : first[m] + 0.8 * third[m];
        // A NaN or Inf from the host would pass even at full wet (0 x NaN): it counts as silence.
        const double dry = std::isfinite(in[m]) ? in[m] : 0.;
        out[m] = mix * wet + (1. - mix) * dry;
      }
    }
  }
}

namespace
{
// One value as the state text prints it: compact, UTF-8 as it is.
std::string JsonText(const nlohmann::json& value)
{
  return value.dump(-1, ' ', false);
}
} // namespace

bool VelmoraCoilwave::SerializeState(IByteChunk& chunk) const
{
  // The text is put together from single values, never from a document of the whole: a document's
  // destructor allocates, and out of memory there would end the host instead of reaching the caller.
  // Members in the order a document prints them: keys in ascending byte order.
  std::string text = "{\"params\":[";
  for (int i = 0; i < kNumParams; ++i)
  {
    const IParam* param = GetParam(i);
    text += i == 0 ? "{\"name\":" : ",{\"name\":";
    text += JsonText(param->GetName());
    text += ",\"value\":";
    text += JsonText(param->Value());
    text += '}';
  }
  text += "],\"version\":";
  text += JsonText(kVersionText);
  text += '}';

  const int sizeBefore = chunk.Size();
  const auto length = static_cast<int32_t>(strnlen(text.c_str(), text.size()));
  try
  {
    chunk.Put(&length);
    chunk.PutBytes(text.data(), length);
  }
  catch (...)
  {
    chunk.Resize(sizeBefore); // never half a state
    throw;
  }
  return chunk.Size() > 0;
}

int VelmoraCoilwave::UnserializeState(const IByteChunk& chunk, int startPos)
{
  int position = -1;
  std::string_view text;
  const int64_t size = chunk.Size();
  int32_t length = 0;
  if (startPos >= 0 && chunk.Get(&length, startPos) >= 0)
  {
    const int64_t end = static_cast<int64_t>(startPos) + 4 + length;
    if (end <= size && length >= 1)
    {
      position = static_cast<int>(end);
      const char* begin = reinterpret_cast<const char*>(chunk.GetData()) + startPos + 4;
      text = std::string_view(begin, strnlen(begin, static_cast<size_t>(length)));
    }
  }
  if (position < 0)
    return -1;

  // The whole text is read before anything is applied: a state that is not ours changes nothing.
  std::vector<StateTextReader::Value> values;
  try
  {
    std::vector<std::string_view> names;
    for (int i = 0; i < kNumParams; ++i)
      names.emplace_back(GetParam(i)->GetName());
    values = StateTextReader::Read(text, names);
  }
  catch (...)
  {
    return -1; // out of memory: nothing of a failed restore reaches the host
  }
  if (values.empty())
    return -1;
  for (const StateTextReader::Value& v : values)
  {
    IParam* param = GetParam(v.paramIdx);
    param->Set(param->Constrain(v.value));
  }
  OnParamReset(kPresetRecall);
  return position;
}
