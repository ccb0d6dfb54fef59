/*
 * Implements one object that is at once the VST3 component, audio processor, edit controller and
 * context-requirements interface, so state, audio and parameters all reach a single instance. The
 * host calls initialize, then sets up buses and arrangements, then setupProcessing, setProcessing
 * and process once per block. Until setupProcessing succeeds, process writes only silence.
 * Parameter indexes serve as IDs, and one extra ID, NParams(), is Bypass; its flag lives in
 * mBypass and is saved after the plug-in's state chunk. Host changes arrive through
 * setParamNormalized or the block's parameter queues, while the plug-in's own edits go back
 * through the stored component handler.
 */
#include "IPlugVST3.h"
#include "EditorController.h"
#include "IPlugVST3View.h"

#include "vst3/IHostApplication.h"
#include "vst3/IParameterChanges.h"
#include "vst3/Utf16.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug
{
namespace
{
// Used as both the title and the short title of the extra parameter at ID NParams().
constexpr const char* kBypassName = "Bypass";

// Casts self to the requested interface before storing it, so the pointer handed out is the right
// base subobject, and counts the reference the caller now owns.
template <class Interface, class Object>
tresult Answer(Object* self, void** obj)
{
  *obj = static_cast<Interface*>(self);
  self->addRef();
  return kResultOk;
}

// Passed as a function pointer to ProcessAudio, this picks the 32-bit channel arrays; Buffers64
// below does the same for 64-bit.
Sample32** Buffers32(AudioBusBuffers& bus)
{
  return bus.channelBuffers32;
}
Sample64** Buffers64(AudioBusBuffers& bus)
{
  return bus.channelBuffers64;
}

// Only mono and stereo are reported: any count other than 1 reads as stereo, so 2 gives kStereo
// and 1 gives kMono.
SpeakerArrangement ArrangementFor(int channels)
{
  return channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
}
} // namespace

// Starts stereo when the plug-in's output layout allows two channels, otherwise mono; for example,
// MaxNChannels(kOutput) = 1 gives 1. Input and output always get the same count, because
// setBusArrangements only accepts matching buses.
IPlugVST3::IPlugVST3(const InstanceInfo& info, const Config& config)
    : IPlugAPIBase(info, config), mEditor(std::make_unique<igraphics::EditorController>(*this))
{
  const int maxOut = MaxNChannels(kOutput);
  mChannels.store(maxOut >= 2 ? 2 : 1);
  SetChannelConnections(iplug::kInput, mChannels.load());
  SetChannelConnections(iplug::kOutput, mChannels.load());
}

IPlugVST3::~IPlugVST3() = default;

// The out pointer is cleared before the ID is checked, so every failed query leaves it null.
tresult IPlugVST3::queryInterface(const char* iidBytes, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (!iidBytes)
    return kInvalidArgument;
  // FUnknown and IPluginBase are reachable along several bases: answer along the component's.
  if (FUnknown::iid == iidBytes)
    return Answer<FUnknown>(static_cast<IComponent*>(this), obj);
  if (Steinberg::IPluginBase::iid == iidBytes)
    return Answer<Steinberg::IPluginBase>(static_cast<IComponent*>(this), obj);
  if (IComponent::iid == iidBytes)
    return Answer<IComponent>(this, obj);
  if (IAudioProcessor::iid == iidBytes)
    return Answer<IAudioProcessor>(this, obj);
  if (IEditController::iid == iidBytes)
    return Answer<IEditController>(this, obj);
  if (IProcessContextRequirements::iid == iidBytes)
    return Answer<IProcessContextRequirements>(this, obj);
  return kNoInterface;
}

uint32 IPlugVST3::addRef()
{
  return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

// acq_rel ordering lets the thread that reaches zero see every other thread's writes before it
// deletes. The count starts at 1 for the creator.
uint32 IPlugVST3::release()
{
  const uint32 left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0)
    delete this; // the destructor is virtual through the plug-in base
  return left;
}

tresult IPlugVST3::initialize(FUnknown* context)
{
  // Holds its own reference to the host context until terminate.
  mHostContext = ComPtr<FUnknown>::share(context);
  if (auto app = ComPtr<IHostApplication>::query(context))
  {
    String128 name{};
    if (app->getName(name) == kResultOk)
      SetHost(Utf16::ToUtf8(name).c_str());
  }
  AnnounceAllParameters();
  return kResultOk;
}

// Once the handler is dropped, the Inform* methods below send nothing to the host.
tresult IPlugVST3::terminate()
{
  mComponentHandler.reset();
  mHostContext.reset();
  return kResultOk;
}

tresult IPlugVST3::getControllerClassId(char*)
{
  return kNotImplemented;
}

tresult IPlugVST3::setIoMode(IoMode)
{
  return kNotImplemented;
}

// Exactly one audio bus in each direction, and no event buses.
int32 IPlugVST3::getBusCount(MediaType type, BusDirection dir)
{
  return type == kAudio && (dir == Vst::kInput || dir == Vst::kOutput) ? 1 : 0;
}

tresult IPlugVST3::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
  if (type != kAudio || index != 0 || (dir != Vst::kInput && dir != Vst::kOutput))
    return kInvalidArgument;
  std::memset(&bus, 0, sizeof(bus)); // identical bytes on every call
  bus.mediaType = kAudio;
  bus.direction = dir;
  // This is the channel count of the last accepted arrangement, or the constructor's choice.
  bus.channelCount = mChannels.load();
  Utf16::Copy(dir == Vst::kInput ? "Input" : "Output", bus.name, 128);
  bus.busType = kMain;
  bus.flags = kDefaultActive;
  return kResultOk;
}

tresult IPlugVST3::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
  return kNotImplemented;
}

tresult IPlugVST3::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
  if (type != kAudio || index != 0 || (dir != Vst::kInput && dir != Vst::kOutput))
    return kInvalidArgument;
  // Indexed by direction, since VST3 defines kInput as 0 and kOutput as 1.
  mBusActive[dir] = state != 0;
  return kResultOk;
}

tresult IPlugVST3::setActive(TBool state)
{
  mActive = state != 0;
  return kResultOk;
}

// Layout: the plug-in's serialized chunk followed by a 32-bit bypass flag of 0 or 1. A throw while
// building the chunk reports kOutOfMemory, and a short write reports kResultFalse.
tresult IPlugVST3::getState(IBStream* state)
{
  if (!state)
    return kInvalidArgument;
  IByteChunk chunk;
  try
  {
    SerializeState(chunk);
    const int32 bypass = GetBypassed() ? 1 : 0;
    chunk.Put(&bypass);
  }
  catch (...)
  {
    return kOutOfMemory;
  }
  int32 written = 0;
  if (state->write(chunk.GetData(), chunk.Size(), &written) != kResultOk || written != chunk.Size())
    return kResultFalse;
  return kResultOk;
}

tresult IPlugVST3::setState(IBStream* state)
{
  if (!state)
    return kInvalidArgument;
  // The stream is ours from its current position to its end.
  IByteChunk chunk;
  try
  {
    // The stream is read in 4096-byte pieces until a read fails or returns nothing. For example,
    // 10000 bytes arrive as 4096, 4096 and 1808, and a fourth read ends the loop.
    char buf[4096];
    for (;;)
    {
      int32 got = 0;
      if (state->read(buf, sizeof(buf), &got) != kResultOk || got <= 0)
        break;
      // A stream larger than kMaxStateBytes is rejected before anything is applied.
      if (chunk.Size() + got > kMaxStateBytes)
        return kResultFalse;
      // The min stops a read that reports more bytes than were asked for from copying past buf.
      chunk.PutBytes(buf, std::min<int32>(got, sizeof(buf)));
    }
  }
  catch (...)
  {
    return kOutOfMemory;
  }
  // What the instance holds now, to go back to when the stream turns out damaged after the plug-in's part.
  IByteChunk before;
  try
  {
    // A snapshot to roll back to, because UnserializeState may already have changed parameters
    // before the bypass part proves damaged.
    SerializeState(before);
  }
  catch (...)
  {
    return kOutOfMemory;
  }
  // A plug-in state that is not readable changes nothing, Bypass included.
  const int pos = UnserializeState(chunk, 0);
  if (pos < 0)
    return kResultFalse;
  // The bypass flag is optional: states saved without it leave Bypass off. A stream that ends inside it
  // is damaged.
  int32 bypass = 0;
  // When pos equals the size, there is no flag and Bypass is left off. For a plug-in part that
  // ends at pos, a total of pos + 4 bytes reads the flag, while pos + 2 makes Get fail and
  // restores the snapshot.
  if (pos != chunk.Size() && chunk.Get(&bypass, pos) < 0)
  {
    UnserializeState(before, 0);
    return kResultFalse;
  }
  mBypass.store(bypass != 0);
  return kResultOk;
}

tresult IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                      int32 numOuts)
{
  // Requires exactly one input and one output with identical arrangements; kMono in with kStereo
  // out is refused.
  if (numIns != 1 || numOuts != 1 || !inputs || !outputs || inputs[0] != outputs[0])
    return kResultFalse;
  const int channels = SpeakerArr::getChannelCount(inputs[0]);
  // Of the arrangements with matching channel counts, only exact mono or stereo pass; LegalIO must
  // then accept the count for both directions.
  if ((inputs[0] != SpeakerArr::kMono && inputs[0] != SpeakerArr::kStereo) || !LegalIO(channels, channels))
    return kResultFalse;
  mChannels.store(channels);
  SetChannelConnections(iplug::kInput, channels);
  SetChannelConnections(iplug::kOutput, channels);
  return kResultTrue;
}

tresult IPlugVST3::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
  if (index != 0 || (dir != Vst::kInput && dir != Vst::kOutput))
    return kInvalidArgument;
  // Both directions report the same arrangement, because they always share mChannels.
  arr = ArrangementFor(mChannels.load());
  return kResultTrue;
}

tresult IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

uint32 IPlugVST3::getLatencySamples()
{
  // Negative values become 0, since casting them to uint32 would wrap to huge counts.
  return static_cast<uint32>(std::max(0, GetLatency()));
}

uint32 IPlugVST3::getTailSamples()
{
  return static_cast<uint32>(std::max(0, GetTailSize()));
}

tresult IPlugVST3::setupProcessing(ProcessSetup& setup)
{
  // The host sees refusal here instead of a reset racing the audio thread.
  if (mProcessing.load())
    return kResultFalse; // never reset under a running block
  // Requires a finite, positive rate, at least one sample per block, and a sample size of 32 or 64
  // bits.
  if (!(setup.sampleRate > 0.0) || !std::isfinite(setup.sampleRate) || setup.maxSamplesPerBlock < 1 ||
      (setup.symbolicSampleSize != kSample32 && setup.symbolicSampleSize != kSample64))
    return kInvalidArgument;
  try
  {
    // Allocates the conversion buffers for the largest block, then OnReset.
    ResetFromHost(setup.sampleRate, setup.maxSamplesPerBlock);
  }
  catch (...)
  {
    return kOutOfMemory;
  }
  // From here on, process runs the plug-in instead of writing silence.
  mSetupDone.store(true);
  return kResultOk;
}

tresult IPlugVST3::setProcessing(TBool state)
{
  // exchange returns the previous state, so OnReset runs only on a running-to-stopped change; a
  // second stop does nothing.
  const bool was = mProcessing.exchange(state != 0);
  if (was && !state)
    OnReset(); // processing has stopped: no block runs now
  return kResultOk;
}

void IPlugVST3::ApplyParameterChanges(IParameterChanges* changes) noexcept
{
  if (!changes)
    return;
  const int32 nQueues = changes->getParameterCount();
  for (int32 q = 0; q < nQueues; ++q)
  {
    IParamValueQueue* queue = changes->getParameterData(q);
    if (!queue)
      continue;
    const int32 nPoints = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    // Only a queue's last point counts. Points 0.2 at offset 0 and 0.8 at offset 128 give 0.8 at
    // offset 128. Empty queues and non-finite values are skipped.
    if (nPoints <= 0 || queue->getPoint(nPoints - 1, offset, value) != kResultOk || !std::isfinite(value))
      continue;
    const ParamID id = queue->getParameterId();
    // Bypass switches on at 0.5 or above. IDs past Bypass are ignored.
    if (id == BypassParamID())
      mBypass.store(value >= 0.5);
    else if (id < static_cast<ParamID>(NParams()))
      SetParameterValueFromHost(static_cast<int>(id), std::clamp(value, 0.0, 1.0), offset);
  }
}

template <class T>
void IPlugVST3::ProcessAudio(ProcessData& data, T** (*buffers)(AudioBusBuffers&)) noexcept
{
  const int nFrames = data.numSamples;
  AudioBusBuffers* inBus = data.numInputs > 0 ? data.inputs : nullptr;
  AudioBusBuffers* outBus = data.numOutputs > 0 ? data.outputs : nullptr;
  // Channel counts from the host are clamped to 0..kMaxChannels before any array is indexed.
  const int nIn = inBus ? std::clamp<int>(inBus->numChannels, 0, kMaxChannels) : 0;
  const int nOut = outBus ? std::clamp<int>(outBus->numChannels, 0, kMaxChannels) : 0;
  T** in = inBus && nIn > 0 ? buffers(*inBus) : nullptr;
  T** out = outBus && nOut > 0 ? buffers(*outBus) : nullptr;
  // With no output buffers there is nothing to write, not even silence flags.
  if (!out)
    return;

  if (!mSetupDone.load() || GetBypassed())
  {
    // Bypassed: the input passes unchanged, but for NaN and Inf, which count as silence as they do
    // in the plug-in's dry path. Before any setup there is nothing to run: silence.
    const bool pass = mSetupDone.load();
    for (int c = 0; c < nOut; ++c)
    {
      if (!out[c])
        continue;
      // Inputs beyond the block's input count, or null input arrays, yield silent outputs.
      const T* src = pass && in && c < nIn ? in[c] : nullptr;
      if (src)
        std::transform(src, src + nFrames, out[c], [](T x) { return std::isfinite(x) ? x : T(0); });
      else
        std::fill_n(out[c], nFrames, T(0));
    }
  }
  else
  {
    // The connections follow this block's actual buffer counts before the plug-in runs, which may
    // differ from the last arrangement.
    SetChannelConnections(iplug::kInput, nIn);
    SetChannelConnections(iplug::kOutput, nOut);
    ProcessBuffers(in, out, nFrames);
    // Channels beyond the layout (a host that ignored the arrangement) get silence, not stale samples.
    for (int c = MaxNChannels(iplug::kOutput); c < nOut; ++c)
      if (out[c])
        std::fill_n(out[c], nFrames, T(0));
  }

  // Sets one bit per output channel whose block is all zeros, which lets the host skip silent
  // channels.
  uint64 silence = 0;
  for (int c = 0; c < nOut; ++c)
    if (out[c] && std::all_of(out[c], out[c] + nFrames, [](T x) { return x == T(0); }))
      silence |= uint64(1) << c;
  outBus->silenceFlags = silence;
}

tresult IPlugVST3::process(ProcessData& data)
{
  // Everything the host sends with this call counts as made on the audio thread.
  AudioThreadScope scope(*this);
  ApplyParameterChanges(data.inputParameterChanges);
  // Parameter changes are still applied for blocks with no samples, so hosts can send changes
  // without audio.
  if (data.numSamples <= 0)
    return kResultOk;
  if (data.symbolicSampleSize == kSample64)
    ProcessAudio<Sample64>(data, Buffers64);
  else if (data.symbolicSampleSize == kSample32)
    ProcessAudio<Sample32>(data, Buffers32);
  else
    return kInvalidArgument;
  return kResultOk;
}

tresult IPlugVST3::setComponentState(IBStream* state)
{
  // The component and the controller share their parameters: setState already brought them up to date.
  return state ? kResultOk : kInvalidArgument;
}

// The controller has no state of its own; both calls succeed without touching the stream.
tresult IPlugVST3::setControllerState(IBStream*)
{
  return kResultOk;
}

tresult IPlugVST3::getControllerState(IBStream*)
{
  return kResultOk;
}

int32 IPlugVST3::getParameterCount()
{
  // The plug-in's parameters plus Bypass.
  return NParams() + 1;
}

tresult IPlugVST3::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
  // paramIndex equal to NParams() is valid and describes Bypass.
  if (paramIndex < 0 || paramIndex > NParams())
    return kInvalidArgument;
  std::memset(&info, 0, sizeof(info));
  info.id = static_cast<ParamID>(paramIndex);
  info.unitId = kRootUnitId;
  if (paramIndex == NParams())
  {
    Utf16::Copy(kBypassName, info.title, 128);
    Utf16::Copy(kBypassName, info.shortTitle, 128);
    // stepCount 1 makes Bypass an on/off toggle, and kIsBypass tells the host which parameter it
    // is.
    info.stepCount = 1;
    info.defaultNormalizedValue = 0.0;
    info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
    return kResultOk;
  }
  const IParam* p = GetParam(paramIndex);
  Utf16::Copy(p->GetName(), info.title, 128);
  Utf16::Copy(p->GetName(), info.shortTitle, 128);
  Utf16::Copy(p->GetUnitLabel(), info.units, 128);
  // A stepCount of 0 marks a continuous parameter.
  info.stepCount = p->GetStepped() ? p->NSteps() : 0;
  info.defaultNormalizedValue = p->GetDefault(true);
  info.flags = p->GetCanAutomate() ? ParameterInfo::kCanAutomate : 0;
  // The list flag is set only for enums that have display texts to list.
  if (p->Type() == kTypeEnum && p->NDisplayTexts() > 0)
    info.flags |= ParameterInfo::kIsList;
  return kResultOk;
}

tresult IPlugVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* string)
{
  if (!string || !std::isfinite(valueNormalized))
    return kInvalidArgument;
  if (id == BypassParamID())
  {
    // The same 0.5 threshold as the parameter queues and setParamNormalized.
    Utf16::Copy(valueNormalized >= 0.5 ? "On" : "Off", string, 128);
    return kResultOk;
  }
  const IParam* p = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (!p)
    return kInvalidArgument;
  WDL_String text;
  // Out-of-range values are clamped before the display text is formatted.
  p->GetDisplay(std::clamp(valueNormalized, 0.0, 1.0), true, text);
  Utf16::Copy(text.Get(), string, 128);
  return kResultOk;
}

tresult IPlugVST3::getParamValueByString(ParamID id, char16* string, ParamValue& valueNormalized)
{
  if (!string)
    return kInvalidArgument;
  const std::string text = Utf16::ToUtf8(string);
  if (id == BypassParamID())
  {
    // Only these six spellings are understood. Other text gives kResultFalse, while unknown IDs
    // give kInvalidArgument.
    if (text == "On" || text == "on" || text == "1")
      valueNormalized = 1.0;
    else if (text == "Off" || text == "off" || text == "0")
      valueNormalized = 0.0;
    else
      return kResultFalse;
    return kResultOk;
  }
  const IParam* p = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (!p)
    return kInvalidArgument;
  double value = 0.0;
  if (!p->StringToValue(text.c_str(), value))
    return kResultFalse;
  valueNormalized = p->ToNormalized(value);
  return kResultOk;
}

ParamValue IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
  if (id == BypassParamID())
    return valueNormalized >= 0.5 ? 1.0 : 0.0;
  const IParam* p = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  return p ? p->FromNormalized(valueNormalized) : valueNormalized;
}

ParamValue IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
  if (id == BypassParamID())
    return plainValue >= 0.5 ? 1.0 : 0.0;
  const IParam* p = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  return p ? p->ToNormalized(plainValue) : plainValue;
}

ParamValue IPlugVST3::getParamNormalized(ParamID id)
{
  if (id == BypassParamID())
    return GetBypassed() ? 1.0 : 0.0;
  const IParam* p = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  // Unknown IDs read as 0.0.
  return p ? p->GetNormalized() : 0.0;
}

tresult IPlugVST3::setParamNormalized(ParamID id, ParamValue value)
{
  if (!std::isfinite(value))
    return kInvalidArgument;
  // For example, 1.3 becomes 1.0 before it is applied.
  value = std::clamp(value, 0.0, 1.0);
  if (id == BypassParamID())
  {
    mBypass.store(value >= 0.5);
    return kResultOk;
  }
  if (id >= static_cast<ParamID>(NParams()))
    return kInvalidArgument;
  // Processor and controller share the parameter: the value is the plug-in's at once.
  SetParameterValueFromHost(static_cast<int>(id), value);
  return kResultOk;
}

tresult IPlugVST3::setComponentHandler(IComponentHandler* handler)
{
  // share takes its own reference; a null handler clears the stored one.
  mComponentHandler = ComPtr<IComponentHandler>::share(handler);
  return kResultOk;
}

IPlugView* IPlugVST3::createView(FIDString name)
{
  // One kind of view: the editor, when the plug-in has one.
  if (!name || std::strcmp(name, ViewType::kEditor) != 0 || !mMakeGraphicsFunc)
    return nullptr;
  // The new view starts with one reference, which the host owns, and takes a reference on this
  // instance. Every view shares the one editor controller.
  return new IPlugVST3View(*this, *mEditor);
}

void IPlugVST3::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  // Each of these forwards only while a handler is set; without one, the edit is dropped.
  if (mComponentHandler)
    mComponentHandler->performEdit(static_cast<ParamID>(paramIdx), normalizedValue);
}

void IPlugVST3::BeginInformHostOfParamChange(int paramIdx)
{
  if (mComponentHandler)
    mComponentHandler->beginEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::EndInformHostOfParamChange(int paramIdx)
{
  if (mComponentHandler)
    mComponentHandler->endEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::InformHostOfPresetChange()
{
  if (mComponentHandler)
    mComponentHandler->restartComponent(kParamValuesChanged);
}
} // namespace iplug
