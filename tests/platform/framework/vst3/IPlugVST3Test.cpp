// The VST3 base driven through its interfaces, as a host drives it.
#include "ComponentHandler.h"
#include "HostContext.h"
#include "MemoryStream.h"
#include "ParameterChanges.h"
#include "TestPlugin.h"
#include "vst3/IConnectionPoint.h"
#include "vst3/Utf16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Each test gets a TestPlugin initialized against a host context; TearDown checks that the last
// reference is the one created here, so a test that takes more references must release them.
class IPlugVST3Test : public ::testing::Test
{
protected:
  void SetUp() override
  {
    plugin = new TestPlugin; // one reference, released in TearDown
    ASSERT_EQ(plugin->initialize(static_cast<IHostApplication*>(&host)), kResultOk);
  }
  void TearDown() override
  {
    plugin->terminate();
    EXPECT_EQ(static_cast<IComponent*>(plugin)->release(), 0u);
  }

  // Prepares processing in the order a host must use: setupProcessing, then setActive, then
  // setProcessing.
  void Setup(int maxBlock = 64, int32 sampleSize = kSample64, double rate = 48000.0)
  {
    ProcessSetup setup{kRealtime, sampleSize, maxBlock, rate};
    ASSERT_EQ(plugin->setupProcessing(setup), kResultOk);
    ASSERT_EQ(plugin->setActive(true), kResultOk);
    ASSERT_EQ(plugin->setProcessing(true), kResultOk);
  }

  /** One block through process(); in-place free buffers of `channels` channels. */
  template <class T>
  std::vector<std::vector<T>> Run(const std::vector<std::vector<T>>& input,
                                  IParameterChanges* changes = nullptr, uint64* silenceOut = nullptr)
  {
    // Input and output use separate copies, so the plug-in never works in place; outputs start at
    // -7, so samples it leaves unwritten show up in the comparison.
    const int channels = static_cast<int>(input.size());
    const int frames = channels ? static_cast<int>(input[0].size()) : 0;
    std::vector<std::vector<T>> in = input;
    std::vector<std::vector<T>> out(channels, std::vector<T>(frames, T(-7)));
    std::vector<T*> inPtr;
    std::vector<T*> outPtr;
    for (int c = 0; c < channels; ++c)
    {
      inPtr.push_back(in[c].data());
      outPtr.push_back(out[c].data());
    }
    AudioBusBuffers inBus{};
    AudioBusBuffers outBus{};
    inBus.numChannels = outBus.numChannels = channels;
    // The sample type picks which of the two pointer fields the bus uses, and symbolicSampleSize
    // is set to match below.
    if constexpr (sizeof(T) == 4)
    {
      inBus.channelBuffers32 = inPtr.data();
      outBus.channelBuffers32 = outPtr.data();
    }
    else
    {
      inBus.channelBuffers64 = inPtr.data();
      outBus.channelBuffers64 = outPtr.data();
    }
    ProcessData data{};
    data.symbolicSampleSize = sizeof(T) == 4 ? kSample32 : kSample64;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = changes;
    EXPECT_EQ(plugin->process(data), kResultOk);
    if (silenceOut)
      *silenceOut = outBus.silenceFlags;
    return out;
  }

  vchost::HostContext host;
  TestPlugin* plugin = nullptr;
};

// Converts VST3 UTF-16 strings to UTF-8, so they can be compared with std::string literals.
std::string Text(const char16* s)
{
  return Utf16::ToUtf8(s);
}
} // namespace

TEST_F(IPlugVST3Test, AnswersTheSingleComponentInterfacesAndNothingElse)
{
  struct Case
  {
    const FUID* iid;
    void* expected;
  };
  const Case cases[] = {
      {&FUnknown::iid, static_cast<FUnknown*>(static_cast<IComponent*>(plugin))},
      {&Steinberg::IPluginBase::iid, static_cast<Steinberg::IPluginBase*>(static_cast<IComponent*>(plugin))},
      {&IComponent::iid, static_cast<IComponent*>(plugin)},
      {&IAudioProcessor::iid, static_cast<IAudioProcessor*>(plugin)},
      {&IEditController::iid, static_cast<IEditController*>(plugin)},
      {&IProcessContextRequirements::iid, static_cast<IProcessContextRequirements*>(plugin)},
      {&IConnectionPoint::iid, nullptr},
      {&IBStream::iid, nullptr},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.iid->ToString());
    // obj starts as a non-null marker, so the check also proves that a refused query writes
    // nullptr.
    void* obj = reinterpret_cast<void*>(1);
    const tresult r = plugin->queryInterface(c.iid->data(), &obj);
    EXPECT_EQ(obj, c.expected);
    EXPECT_EQ(r, c.expected ? kResultOk : kNoInterface);
    // A successful query adds a reference, which is released here through the expected pointer.
    if (obj)
      static_cast<FUnknown*>(c.expected)->release();
  }
  // Created with one reference: one more now.
  EXPECT_EQ(plugin->addRef(), 2u);
  EXPECT_EQ(plugin->release(), 1u);
}

TEST_F(IPlugVST3Test, InitializeAnnouncesEveryParameterAndRepeatsAfterTerminate)
{
  // mChanges records the parameter indices the plug-in was told about; initialize reports 0, 1 and
  // 2 again after a terminate and a second initialize.
  EXPECT_EQ(plugin->mChanges, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(plugin->terminate(), kResultOk);
  ASSERT_EQ(plugin->initialize(static_cast<IHostApplication*>(&host)), kResultOk);
  EXPECT_EQ(plugin->mChanges, (std::vector<int>{0, 1, 2, 0, 1, 2}));
  // Component and controller are one object, so there is no separate controller class to name.
  EXPECT_EQ(plugin->getControllerClassId(nullptr), kNotImplemented);
}

TEST_F(IPlugVST3Test, BusesFollowTheAcceptedArrangements)
{
  EXPECT_EQ(plugin->getBusCount(kAudio, Vst::kInput), 1);
  EXPECT_EQ(plugin->getBusCount(kAudio, Vst::kOutput), 1);
  EXPECT_EQ(plugin->getBusCount(kEvent, Vst::kInput), 0);

  struct Case
  {
    std::vector<SpeakerArrangement> ins, outs;
    tresult result;
    int channelsAfter;
  };
  // Six speaker bits, a 5.1 layout, which is refused like every layout other than mono-mono and
  // stereo-stereo.
  const SpeakerArrangement k51 = 0x3F;
  // channelsAfter is the count left after the call: a refused arrangement keeps the last accepted
  // one, so it stays at 1 and then 2.
  const Case cases[] = {
      {{SpeakerArr::kMono}, {SpeakerArr::kMono}, kResultTrue, 1},
      {{SpeakerArr::kStereo}, {SpeakerArr::kMono}, kResultFalse, 1},
      {{SpeakerArr::kStereo}, {SpeakerArr::kStereo}, kResultTrue, 2},
      {{k51}, {k51}, kResultFalse, 2},
      {{0x4}, {0x4}, kResultFalse, 2}, // one channel, but centre rather than mono
      {{SpeakerArr::kMono, SpeakerArr::kMono}, {SpeakerArr::kMono}, kResultFalse, 2},
      {{}, {SpeakerArr::kStereo}, kResultFalse, 2},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.channelsAfter);
    auto ins = c.ins;
    auto outs = c.outs;
    EXPECT_EQ(plugin->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                         static_cast<int32>(outs.size())),
              c.result);
    for (BusDirection dir : {Vst::kInput, Vst::kOutput})
    {
      BusInfo a{};
      BusInfo b{};
      // Filling b with 0xAB beforehand checks that getBusInfo writes every byte, so the result
      // does not depend on what the caller's struct held.
      std::memset(&b, 0xAB, sizeof(b));
      ASSERT_EQ(plugin->getBusInfo(kAudio, dir, 0, a), kResultOk);
      ASSERT_EQ(plugin->getBusInfo(kAudio, dir, 0, b), kResultOk);
      EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0); // identical bytes whatever was there before
      EXPECT_EQ(a.channelCount, c.channelsAfter);
      EXPECT_FALSE(Text(a.name).empty());
      SpeakerArrangement arr = 0;
      EXPECT_EQ(plugin->getBusArrangement(dir, 0, arr), kResultTrue);
      EXPECT_EQ(SpeakerArr::getChannelCount(arr), c.channelsAfter);
    }
  }
  BusInfo bad{};
  // There is only one output bus, so index 1 is invalid.
  EXPECT_EQ(plugin->getBusInfo(kAudio, Vst::kOutput, 1, bad), kInvalidArgument);
  EXPECT_EQ(plugin->activateBus(kAudio, Vst::kInput, 0, false), kResultOk);
  EXPECT_EQ(plugin->activateBus(kAudio, Vst::kInput, 0, true), kResultOk);
}

TEST_F(IPlugVST3Test, ParameterInfosDescribeEachParameterAndTheBypass)
{
  ASSERT_EQ(plugin->getParameterCount(), 4);
  struct Case
  {
    std::string title, units;
    int32 steps;
    double defaultNormalized;
    int32 flags;
  };
  // Worked defaults: Mode has three entries, so two steps, and 0.5 is the middle one; Time spans
  // 30 to 100 ms in 70 steps, and 26/70 is 56 ms; Mix is continuous, with stepCount 0.
  const Case cases[] = {
      {"Mode", "", 2, 0.5, ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
      {"Time", "ms", 70, 26.0 / 70.0, ParameterInfo::kCanAutomate},
      {"Mix", "%", 0, 0.3, ParameterInfo::kCanAutomate},
      {"Bypass", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
  };
  for (int32 i = 0; i < 4; ++i)
  {
    SCOPED_TRACE(cases[i].title);
    ParameterInfo info{};
    ASSERT_EQ(plugin->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, static_cast<ParamID>(i));
    EXPECT_EQ(Text(info.title), cases[i].title);
    EXPECT_EQ(Text(info.units), cases[i].units);
    EXPECT_EQ(info.stepCount, cases[i].steps);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, cases[i].defaultNormalized);
    EXPECT_EQ(info.flags, cases[i].flags);
    EXPECT_EQ(info.unitId, kRootUnitId);
  }
  ParameterInfo info{};
  EXPECT_EQ(plugin->getParameterInfo(4, info), kInvalidArgument);
  EXPECT_EQ(plugin->getParameterInfo(-1, info), kInvalidArgument);
}

TEST_F(IPlugVST3Test, ConvertsBetweenValuesAndTexts)
{
  struct Case
  {
    ParamID id;
    double normalized;
    std::string text;
    double plain;
  };
  // Each case goes both ways: normalized value to text and back, and normalized to plain and back.
  const Case cases[] = {
      {0, 0.0, "One", 0.0},   {0, 0.5, "Two", 1.0},  {0, 1.0, "Three", 2.0}, {1, 0.0, "30", 30.0},
      {1, 1.0, "100", 100.0}, {2, 0.25, "25", 25.0}, {3, 1.0, "On", 1.0},    {3, 0.0, "Off", 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    String128 s{};
    ASSERT_EQ(plugin->getParamStringByValue(c.id, c.normalized, s), kResultOk);
    EXPECT_EQ(Text(s), c.text);
    ParamValue back = -1.0;
    ASSERT_EQ(plugin->getParamValueByString(c.id, s, back), kResultOk);
    EXPECT_DOUBLE_EQ(back, c.normalized);
    EXPECT_DOUBLE_EQ(plugin->normalizedParamToPlain(c.id, c.normalized), c.plain);
    EXPECT_DOUBLE_EQ(plugin->plainParamToNormalized(c.id, c.plain), c.normalized);
  }
  // A list rounds to its entries; texts that mean nothing are refused; unknown IDs are refused.
  String128 s{};
  // 0.3 of a three-entry list is 0.6 of the way to the second entry, so it rounds to "Two".
  ASSERT_EQ(plugin->getParamStringByValue(0, 0.3, s), kResultOk);
  EXPECT_EQ(Text(s), "Two");
  Utf16::Copy("Four", s, 128);
  ParamValue v = 0.42;
  EXPECT_EQ(plugin->getParamValueByString(0, s, v), kResultFalse);
  // A refused text leaves the caller's value as it was.
  EXPECT_EQ(v, 0.42);
  EXPECT_EQ(plugin->getParamStringByValue(99, 0.5, s), kInvalidArgument);
  EXPECT_EQ(plugin->setParamNormalized(99, 0.5), kInvalidArgument);
}

TEST_F(IPlugVST3Test, SetParamNormalizedIsReadBackAndReachesThePlugin)
{
  plugin->mChanges.clear();
  ASSERT_EQ(plugin->setParamNormalized(2, 0.75), kResultOk);
  EXPECT_DOUBLE_EQ(plugin->getParamNormalized(2), 0.75);
  // 0.75 normalized is 75 on the 0 to 100 Mix range, and exactly one change, for parameter 2, is
  // reported.
  EXPECT_DOUBLE_EQ(plugin->GetParam(2)->Value(), 75.0);
  EXPECT_EQ(plugin->mChanges, std::vector<int>{2});
  ASSERT_EQ(plugin->setParamNormalized(3, 1.0), kResultOk);
  EXPECT_EQ(plugin->getParamNormalized(3), 1.0);
}

TEST_F(IPlugVST3Test, ProcessesMonoAndStereoIn32And64Bit)
{
  for (int channels : {1, 2})
  {
    SpeakerArrangement arr = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    ASSERT_EQ(plugin->setBusArrangements(&arr, 1, &arr, 1), kResultTrue);
    Setup(64, kSample64);
    std::vector<std::vector<double>> in64(channels, std::vector<double>(50));
    std::vector<std::vector<float>> in32(channels, std::vector<float>(50));
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < 50; ++i)
        in32[c][i] = static_cast<float>(in64[c][i] = 0.01 * (i + 1) * (c + 1));
    const auto out64 = Run(in64);
    const auto out32 = Run(in32);
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < 50; ++i)
      {
        EXPECT_DOUBLE_EQ(out64[c][i], in64[c][i] * 1.3);
        // The 32-bit expectation is computed in double before rounding, because 32-bit blocks are
        // converted and processed as doubles.
        EXPECT_FLOAT_EQ(out32[c][i], static_cast<float>(static_cast<double>(in32[c][i]) * 1.3));
      }
    plugin->setProcessing(false);
    plugin->setActive(false);
  }
}

TEST_F(IPlugVST3Test, BlocksOfAnySizeUpToAndBeyondTheAnnouncedMaximumAreProcessed)
{
  Setup(64, kSample32);
  // Zero frames, sizes around the announced maximum of 64, and one far beyond it; 0.5 × the
  // default gain 1.3 gives 0.65 everywhere.
  for (int frames : {0, 1, 63, 64, 65, 1000})
  {
    SCOPED_TRACE(frames);
    std::vector<std::vector<float>> in(2, std::vector<float>(frames, 0.5f));
    const auto out = Run(in);
    for (const auto& ch : out)
      for (float x : ch)
        ASSERT_FLOAT_EQ(x, 0.65f);
  }
  // Converted 32-bit blocks never exceed the preallocated size.
  for (int n : plugin->mBlockSizes)
    EXPECT_LE(n, 64);
}

TEST_F(IPlugVST3Test, ParameterFlushesAndMissingBuffersAreAccepted)
{
  Setup();
  vchost::ParameterChanges changes;
  changes.Add(2, 0, 1.0);
  ProcessData data{};
  data.symbolicSampleSize = kSample64;
  data.inputParameterChanges = &changes;
  // A block with no buses and no samples still applies its parameter changes: Mix goes to 1.0,
  // which is 100.
  EXPECT_EQ(plugin->process(data), kResultOk); // no buffers at all
  EXPECT_DOUBLE_EQ(plugin->GetParam(2)->Value(), 100.0);

  AudioBusBuffers none[2] = {};
  data.inputs = &none[0];
  data.outputs = &none[1];
  data.numInputs = data.numOutputs = 1;
  EXPECT_EQ(plugin->process(data), kResultOk); // zero channels, zero samples

  // Outputs but no inputs: silence in, silence out, flagged as such.
  std::vector<double> l(32, 3.0);
  std::vector<double> r(32, 3.0);
  double* outs[] = {l.data(), r.data()};
  AudioBusBuffers outBus{};
  outBus.numChannels = 2;
  outBus.channelBuffers64 = outs;
  data.numInputs = 0;
  data.inputs = nullptr;
  data.outputs = &outBus;
  data.numSamples = 32;
  EXPECT_EQ(plugin->process(data), kResultOk);
  EXPECT_EQ(l, std::vector<double>(32, 0.0));
  // Bits 0 and 1 mark both output channels as silent.
  EXPECT_EQ(outBus.silenceFlags, 3u);
}

TEST_F(IPlugVST3Test, BeforeSetupTheOutputIsSilent)
{
  std::vector<std::vector<double>> in(2, std::vector<double>(16, 1.0));
  uint64 silence = 0;
  const auto out = Run(in, nullptr, &silence);
  EXPECT_EQ(out[0], std::vector<double>(16, 0.0));
  // Before setupProcessing the plug-in writes zeros instead of processing and flags both channels
  // silent.
  EXPECT_EQ(silence, 3u);
}

TEST_F(IPlugVST3Test, HostChangesApplyBeforeTheBlockWithTheLastPointOfEachQueue)
{
  Setup();
  plugin->mChanges.clear();
  vchost::ParameterChanges changes;
  changes.Add(2, 0, 0.1);
  changes.Add(2, 20, 0.5);         // the last point wins for the whole block
  // kNoParamId and 77 name no parameter, so their points are skipped without failing the block.
  changes.Add(kNoParamId, 0, 0.3); // unknown IDs are passed over
  changes.Add(77, 0, 0.3);
  ParamID empty = 1;
  int32 index = 0;
  changes.addParameterData(empty, index); // a queue without points changes nothing
  std::vector<std::vector<double>> in(2, std::vector<double>(8, 1.0));
  const auto out = Run(in, &changes);
  EXPECT_EQ(plugin->mChanges, std::vector<int>{2});
  // Worked: Mix ends at 0.5 from the point at offset 20 and applies to the whole block, so the
  // gain is 1 + 0.5 and 1.0 becomes 1.5; one change is reported, not two.
  EXPECT_DOUBLE_EQ(out[1][0], 1.5);
  EXPECT_DOUBLE_EQ(plugin->getParamNormalized(2), 0.5);
}

TEST_F(IPlugVST3Test, BypassPassesTheInputThroughUnchanged)
{
  Setup();
  vchost::ParameterChanges changes;
  changes.Add(3, 0, 1.0);
  std::vector<std::vector<double>> in(2, std::vector<double>(8, 0.25));
  in[1][3] = -0.5;
  // With Bypass on, the output equals the input sample for sample, including the -0.5.
  EXPECT_EQ(Run(in, &changes), in);
  EXPECT_EQ(plugin->getParamNormalized(3), 1.0);
  changes.Clear();
  changes.Add(3, 0, 0.0);
  // Bypass off with Mix still at its default 30 gives the usual gain 1.3.
  EXPECT_DOUBLE_EQ(Run(in, &changes)[0][0], 0.25 * 1.3);
}

TEST_F(IPlugVST3Test, SetupAndStoppingTheProcessingReset)
{
  // mResets counts resets of the plug-in's processing state; Setup adds one.
  const int before = plugin->mResets.load();
  Setup();
  EXPECT_EQ(plugin->mResets.load(), before + 1);
  EXPECT_EQ(plugin->GetSampleRate(), 48000.0);
  // No reset under a running block: setup is refused while processing.
  ProcessSetup again{kRealtime, kSample32, 128, 96000.0};
  // Refused while processing runs, so neither the sample rate nor the block size changes under a
  // running block.
  EXPECT_EQ(plugin->setupProcessing(again), kResultFalse);
  EXPECT_EQ(plugin->setProcessing(false), kResultOk);
  EXPECT_EQ(plugin->mResets.load(), before + 2);
  EXPECT_EQ(plugin->setProcessing(false), kResultOk); // already stopped: no second reset
  EXPECT_EQ(plugin->mResets.load(), before + 2);
  EXPECT_EQ(plugin->setActive(false), kResultOk);
  EXPECT_EQ(plugin->setActive(false), kResultOk);

  // Refused: a block size of 0, a rate of 0, a negative rate, and an unknown sample size.
  const ProcessSetup bad[] = {{kRealtime, kSample32, 0, 48000.0},
                              {kRealtime, kSample32, 64, 0.0},
                              {kRealtime, kSample32, 64, -1.0},
                              {kRealtime, 7, 64, 48000.0}};
  for (ProcessSetup s : bad)
    EXPECT_EQ(plugin->setupProcessing(s), kInvalidArgument);
  for (double rate : {1234.5678, 22050.0, 384000.0})
  {
    ProcessSetup s{kRealtime, kSample32, 8192, rate};
    EXPECT_EQ(plugin->setupProcessing(s), kResultOk);
  }
  EXPECT_EQ(plugin->canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(plugin->canProcessSampleSize(kSample64), kResultTrue);
  EXPECT_EQ(plugin->canProcessSampleSize(2), kResultFalse);
}

TEST_F(IPlugVST3Test, StateIsTheChunkThenTheBypassFlag)
{
  plugin->setParamNormalized(2, 0.5);
  plugin->setParamNormalized(3, 1.0);
  vchost::MemoryStream stream;
  // A host's own bytes come first, so getState must write from the stream's current position
  // rather than from its start.
  char header[5] = "HDR!"; // hosts may write their own header first
  stream.write(header, 4, nullptr);
  ASSERT_EQ(plugin->getState(&stream), kResultOk);
  std::vector<char> bytes(stream.Bytes().begin() + 4, stream.Bytes().end());
  ASSERT_GE(bytes.size(), 4u);
  int32 bypass = 0;
  // The last four bytes are the bypass flag as an int32 in the machine's byte order.
  std::memcpy(&bypass, bytes.data() + bytes.size() - 4, 4);
  EXPECT_EQ(bypass, 1);

  auto* fresh = new TestPlugin;
  fresh->initialize(nullptr);
  vchost::MemoryStream in(bytes);
  EXPECT_EQ(fresh->setState(&in), kResultOk);
  // The same bytes must be accepted by both state entry points, so the stream is read again from
  // its start.
  in.Rewind();
  EXPECT_EQ(fresh->setComponentState(&in), kResultOk);
  EXPECT_DOUBLE_EQ(fresh->getParamNormalized(2), 0.5);
  EXPECT_EQ(fresh->getParamNormalized(3), 1.0);
  // The controller's own state is empty and accepted back.
  vchost::MemoryStream controller;
  EXPECT_EQ(fresh->getControllerState(&controller), kResultOk);
  EXPECT_TRUE(controller.Bytes().empty());
  EXPECT_EQ(fresh->setControllerState(&controller), kResultOk);
  fresh->terminate();
  static_cast<IComponent*>(fresh)->release();
}

TEST_F(IPlugVST3Test, TheBypassFlagIsOptionalAndADamagedStateChangesNothing)
{
  plugin->setParamNormalized(2, 0.9);
  vchost::MemoryStream out;
  ASSERT_EQ(plugin->getState(&out), kResultOk);
  const std::vector<char> whole(out.Bytes().begin(), out.Bytes().end());

  // Without the flag (as saved without a bypass parameter): the values load and Bypass is off.
  plugin->setParamNormalized(2, 0.1);
  plugin->setParamNormalized(3, 1.0);
  // Dropping the last four bytes leaves only the chunk: it loads, and Bypass is set to off.
  vchost::MemoryStream withoutFlag(std::vector<char>(whole.begin(), whole.end() - 4));
  EXPECT_EQ(plugin->setState(&withoutFlag), kResultOk);
  EXPECT_DOUBLE_EQ(plugin->getParamNormalized(2), 0.9);
  EXPECT_EQ(plugin->getParamNormalized(3), 0.0);

  // Ending inside the flag, or holding nothing readable: refused, nothing changed.
  plugin->setParamNormalized(2, 0.1);
  plugin->setParamNormalized(3, 1.0);
  plugin->mChanges.clear();
  // Three streams that must be refused with nothing applied: one ending two bytes into the flag,
  // one only 5 bytes long, and an empty one.
  for (const std::vector<char>& bytes :
       {std::vector<char>(whole.begin(), whole.end() - 2),
        std::vector<char>(whole.begin(), whole.begin() + 5), std::vector<char>()})
  {
    SCOPED_TRACE(bytes.size());
    vchost::MemoryStream in(bytes);
    EXPECT_EQ(plugin->setState(&in), kResultFalse);
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(2), 0.1);
    EXPECT_EQ(plugin->getParamNormalized(3), 1.0);
  }
  EXPECT_EQ(plugin->setState(nullptr), kInvalidArgument);
}

TEST_F(IPlugVST3Test, BypassTurnsNaNAndInfIntoSilenceAndPassesEverythingElse)
{
  Setup();
  vchost::ParameterChanges changes;
  changes.Add(3, 0, 1.0);
  std::vector<std::vector<double>> in(2, std::vector<double>(8, 0.25));
  in[0][1] = std::nan("");
  in[0][2] = INFINITY;
  in[1][5] = -INFINITY;
  std::vector<std::vector<double>> expected = in;
  expected[0][1] = expected[0][2] = expected[1][5] = 0.0;
  EXPECT_EQ(Run(in, &changes), expected);
  // Bypass, set in the block before, is still on for this block, so finite samples pass and NaN
  // and infinities become 0.
  const std::vector<std::vector<float>> in32 = {{1.f, NAN, -0.5f}, {INFINITY, 0.125f, -INFINITY}};
  EXPECT_EQ(Run(in32), (std::vector<std::vector<float>>{{1.f, 0.f, -0.5f}, {0.f, 0.125f, 0.f}}));
}

TEST_F(IPlugVST3Test, EditorEditsReachTheHostAsGestures)
{
  vchost::ComponentHandler handler;
  ASSERT_EQ(plugin->setComponentHandler(&handler), kResultOk);
  // The plug-in holds one reference to the handler while it is set and drops it when the handler
  // is cleared.
  EXPECT_EQ(handler.ForeignRefs(), 1u);
  plugin->BeginInformHostOfParamChangeFromUI(1);
  plugin->SendParameterValueFromUI(1, 1.0);
  plugin->EndInformHostOfParamChangeFromUI(1);
  const auto edits = handler.Edits();
  ASSERT_EQ(edits.size(), 3u);
  // The handler records begin, perform and end as 'b', 'p' and 'e', in that order.
  EXPECT_EQ(edits[0].kind, 'b');
  EXPECT_EQ(edits[1].kind, 'p');
  EXPECT_EQ(edits[1].value, 1.0);
  EXPECT_EQ(edits[2].kind, 'e');
  EXPECT_EQ(edits[2].id, 1u);
  plugin->setComponentHandler(nullptr);
  EXPECT_EQ(handler.ForeignRefs(), 0u);
}

TEST_F(IPlugVST3Test, ChannelsBeyondTheLayoutAreSilenced)
{
  Setup();
  // A host that hands over more channels than any layout has.
  std::vector<std::vector<double>> in(4, std::vector<double>(16, 1.0));
  uint64 silence = 0;
  const auto out = Run(in, nullptr, &silence);
  EXPECT_DOUBLE_EQ(out[0][0], 1.3);
  EXPECT_DOUBLE_EQ(out[1][15], 1.3);
  EXPECT_EQ(out[2], std::vector<double>(16, 0.0));
  EXPECT_EQ(out[3], std::vector<double>(16, 0.0));
  // Worked: the layout is stereo, so channels 2 and 3 are zeroed and flagged, giving bits 2 and 3,
  // 0xC; channels 0 and 1 get the gain 1.3.
  EXPECT_EQ(silence, 0xCu);
}
