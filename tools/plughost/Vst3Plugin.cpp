/*
 * Hosts one effect instance. The constructor creates and initializes the component, uses or
 * creates a controller, requires an audio processor and reads the parameter list; the destructor
 * undoes these steps in reverse. Start and Stop bracket processing. Each Process call builds one
 * ProcessData for a single input and a single output bus, sends the changes queued in mChanges,
 * then clears them. State is saved from the component and restored first to the component, then to
 * the controller.
 */
#include "Vst3Plugin.h"

#include "MemoryStream.h"
#include "vst3/Utf16.h"

#include <algorithm>
#include <stdexcept>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vchost
{
Vst3Plugin::Vst3Plugin(Vst3Module& module, const Vst3Module::ClassInfo& cls) : mModule(module)
{
  void* obj = nullptr;
  if (module.PluginFactory()->createInstance(cls.cidBytes, IComponent::iid.data(), &obj) != kResultOk || !obj)
    throw std::runtime_error("the factory could not create \"" + cls.name + "\"");
  mComponent = ComPtr<IComponent>::adopt(static_cast<IComponent*>(obj));
  if (mComponent->initialize(static_cast<IHostApplication*>(&module.Context())) != kResultOk)
    throw std::runtime_error("\"" + cls.name + "\" refused to initialize");
  // The destructor terminates the component only when this is set.
  mInitialized = true;

  // A component that also implements the controller interface serves as both. It is then not
  // initialized or terminated a second time as a controller.
  mController = ComPtr<IEditController>::query(mComponent.get());
  if (!mController)
  {
    // Separate controller class: create it, as hosts do, from the ID the component names.
    char cid[16] = {};
    if (mComponent->getControllerClassId(cid) == kResultOk &&
        module.PluginFactory()->createInstance(cid, IEditController::iid.data(), &obj) == kResultOk && obj)
    {
      mController = ComPtr<IEditController>::adopt(static_cast<IEditController*>(obj));
      // Only a separately created controller is terminated by the destructor. If its initialize
      // fails, it is dropped and the plug-in runs without a controller.
      mSeparateController =
          mController->initialize(static_cast<IHostApplication*>(&module.Context())) == kResultOk;
      if (!mSeparateController)
        mController.reset();
    }
  }
  mProcessor = ComPtr<IAudioProcessor>::query(mComponent.get());
  if (!mProcessor)
    throw std::runtime_error("\"" + cls.name + "\" has no audio processor");
  if (mController)
  {
    // The controller reports edits through mHandler. The destructor clears this again before
    // releasing the controller.
    mController->setComponentHandler(&mHandler);
    const int32 n = mController->getParameterCount();
    for (int32 i = 0; i < n; ++i)
    {
      ParameterInfo pi{};
      // Parameters whose info cannot be read are skipped, so positions in mParams need not match
      // the controller's indices.
      if (mController->getParameterInfo(i, pi) != kResultOk)
        continue;
      mParams.push_back({pi.id, Utf16::ToUtf8(pi.title), Utf16::ToUtf8(pi.units), pi.stepCount,
                         pi.defaultNormalizedValue, pi.flags});
    }
  }
  const auto outs = Buses(kOutput);
  // With no output bus, mChannels becomes 0.
  mChannels = outs.empty() ? 0 : outs.front().channels;
}

Vst3Plugin::~Vst3Plugin()
{
  // Processing is stopped before anything is released. The controller goes before the processor
  // and the component, the reverse of construction.
  Stop();
  if (mController)
  {
    mController->setComponentHandler(nullptr);
    if (mSeparateController)
      mController->terminate();
  }
  mController.reset();
  mProcessor.reset();
  if (mInitialized)
    mComponent->terminate();
  mComponent.reset();
}

std::vector<Vst3Plugin::Bus> Vst3Plugin::Buses(BusDirection dir) const
{
  std::vector<Bus> buses;
  // Only audio buses are listed. A bus whose info fails is skipped. The arrangement call's result
  // is ignored, so arr stays 0 unless the plug-in writes it.
  const int32 n = mComponent->getBusCount(kAudio, dir);
  for (int32 i = 0; i < n; ++i)
  {
    BusInfo bi{};
    if (mComponent->getBusInfo(kAudio, dir, i, bi) != kResultOk)
      continue;
    SpeakerArrangement arr = 0;
    mProcessor->getBusArrangement(dir, i, arr);
    buses.push_back({Utf16::ToUtf8(bi.name), bi.channelCount, arr});
  }
  return buses;
}

std::string Vst3Plugin::ValueText(ParamID id, double normalized) const
{
  String128 s{};
  // Without a controller, or when it cannot format the value, the text is empty.
  if (!mController || mController->getParamStringByValue(id, normalized, s) != kResultOk)
    return {};
  return Utf16::ToUtf8(s);
}

std::optional<double> Vst3Plugin::ParseValue(ParamID id, const std::string& text) const
{
  String128 s{};
  Utf16::Copy(text, s, 128);
  ParamValue v = 0.0;
  if (!mController || mController->getParamValueByString(id, s, v) != kResultOk)
    return std::nullopt;
  return v;
}

double Vst3Plugin::Plain(ParamID id, double normalized) const
{
  // Without a controller the normalized value comes back unchanged.
  return mController ? mController->normalizedParamToPlain(id, normalized) : normalized;
}

double Vst3Plugin::Normalized(ParamID id) const
{
  return mController ? mController->getParamNormalized(id) : 0.0;
}

void Vst3Plugin::SetParam(ParamID id, double normalized)
{
  if (mController)
    mController->setParamNormalized(id, normalized);
  // The change is queued at sample offset 0 even without a controller, so the processor still
  // receives it with the next block.
  mChanges.Add(id, 0, normalized);
}

bool Vst3Plugin::SetChannels(int channels)
{
  // Only 1 and 2 channels map to an arrangement. Any other count gives 0 and returns false without
  // asking the plug-in. The same arrangement is asked for one input and one output bus.
  SpeakerArrangement arr = channels == 1 ? SpeakerArr::kMono : channels == 2 ? SpeakerArr::kStereo : 0;
  const bool ok = arr != 0 && mProcessor->setBusArrangements(&arr, 1, &arr, 1) == kResultTrue;
  const auto outs = Buses(kOutput);
  // mChannels is re-read even when the plug-in refuses, and the call succeeds only if it now
  // matches. Example: asking for 1 from a plug-in that stays stereo leaves mChannels at 2 and
  // returns false.
  mChannels = outs.empty() ? 0 : outs.front().channels;
  return ok && mChannels == channels;
}

void Vst3Plugin::Start(double sampleRate, int maxBlock, bool doublePrecision)
{
  // A running instance is stopped first, so Start may be called again with new settings.
  Stop();
  const int32 size = doublePrecision ? kSample64 : kSample32;
  if (mProcessor->canProcessSampleSize(size) != kResultTrue)
    throw std::runtime_error(doublePrecision ? "the plug-in cannot process 64-bit samples"
                                             : "the plug-in cannot process 32-bit samples");
  ProcessSetup setup{kOffline, size, maxBlock, sampleRate};
  if (mProcessor->setupProcessing(setup) != kResultOk)
    throw std::runtime_error("the plug-in refused the processing setup");
  // Every audio bus in both directions is activated before setActive.
  for (BusDirection dir : {kInput, kOutput})
    for (int32 i = 0; i < mComponent->getBusCount(kAudio, dir); ++i)
      mComponent->activateBus(kAudio, dir, i, true);
  if (mComponent->setActive(true) != kResultOk)
    throw std::runtime_error("the plug-in refused to activate");
  mProcessor->setProcessing(true);
  mRunning = true;
  mDouble = doublePrecision;
  mSampleRate = sampleRate;
}

void Vst3Plugin::Stop()
{
  // Does nothing when not running, so the destructor may call it whether or not Start was called.
  if (!mRunning)
    return;
  mProcessor->setProcessing(false);
  mComponent->setActive(false);
  mRunning = false;
}

template <class T>
tresult Vst3Plugin::ProcessT(T** in, T** out, int frames)
{
  AudioBusBuffers inBus{};
  AudioBusBuffers outBus{};
  // Both buses get mChannels, so in and out must each hold that many pointers.
  inBus.numChannels = outBus.numChannels = mChannels;
  // float fills the 32-bit pointers and double the 64-bit ones. This must agree with the precision
  // given to Start.
  if constexpr (sizeof(T) == sizeof(float))
  {
    inBus.channelBuffers32 = in;
    outBus.channelBuffers32 = out;
  }
  else
  {
    inBus.channelBuffers64 = in;
    outBus.channelBuffers64 = out;
  }
  ProcessContext context{};
  context.sampleRate = mSampleRate;
  ProcessData data{};
  data.processMode = kOffline;
  data.symbolicSampleSize = sizeof(T) == sizeof(float) ? kSample32 : kSample64;
  data.numSamples = frames;
  data.numInputs = data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  // Changes queued since the last block go with this one and are cleared whatever process returns.
  data.inputParameterChanges = &mChanges;
  // Only the sample rate is set; the other context fields stay zero.
  data.processContext = &context;
  const tresult r = mProcessor->process(data);
  mChanges.Clear();
  return r;
}

tresult Vst3Plugin::Process(float** in, float** out, int frames)
{
  return ProcessT(in, out, frames);
}
tresult Vst3Plugin::Process(double** in, double** out, int frames)
{
  return ProcessT(in, out, frames);
}

std::vector<char> Vst3Plugin::SaveState()
{
  MemoryStream s;
  if (mComponent->getState(&s) != kResultOk)
    throw std::runtime_error("the plug-in could not save its state");
  return s.Bytes();
}

tresult Vst3Plugin::LoadState(const std::vector<char>& bytes)
{
  MemoryStream s(bytes);
  const tresult r = mComponent->setState(&s);
  if (r != kResultOk)
    return r;
  if (mController)
  {
    // The controller reads the same bytes from the start. A controller answering kNotImplemented
    // still counts as success.
    s.Rewind();
    const tresult c = mController->setComponentState(&s);
    if (c != kResultOk && c != kNotImplemented)
      return c;
  }
  return kResultOk;
}
} // namespace vchost
