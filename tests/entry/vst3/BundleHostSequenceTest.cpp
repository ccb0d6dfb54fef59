// Call sequences that conformance checkers and hosts run on one shared instance, through the built bundle.
#include "MemoryStream.h"
#include "ParameterChanges.h"
#include "Vst3Module.h"
#include "Vst3Plugin.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// One module and one instance per test. The component, processor and controller pointers are
// initialised from plugin in declaration order, so they must stay declared after it.
class BundleHostSequence : public ::testing::Test
{
protected:
  vchost::Vst3Module module{VC_VST3_BUNDLE};
  vchost::Vst3Plugin plugin{module, module.FindEffectClass()};
  IComponent* component = plugin.Component();
  IAudioProcessor* processor = plugin.Processor();
  IEditController* controller = plugin.Controller();

  tresult Setup(double rate = 44100.0, int32 size = kSample32)
  {
    // The fields are process mode, sample size, maximum block and rate. The 8192-frame maximum
    // covers the 64-frame blocks sent below.
    ProcessSetup setup{kRealtime, size, 8192, rate};
    return processor->setupProcessing(setup);
  }

  /** Set up at 44.1 kHz, activated and processing. */
  void Run()
  {
    // setupProcessing comes before setActive(true), and setProcessing(true) comes last. Halt
    // undoes the last two in reverse order.
    ASSERT_EQ(Setup(), kResultOk);
    ASSERT_EQ(component->setActive(true), kResultOk);
    processor->setProcessing(true);
  }
  void Halt()
  {
    processor->setProcessing(false);
    component->setActive(false);
  }

  /** A call without audio that only carries parameter changes. */
  tresult Flush(IParameterChanges* changes)
  {
    ProcessData data{};
    // numSamples and the bus counts stay zero, so the call carries only the parameter changes.
    data.symbolicSampleSize = kSample32;
    data.inputParameterChanges = changes;
    return processor->process(data);
  }

  /** One 64-frame block with every input channel flagged as given. */
  tresult Block(uint64 inputSilence = 0, IParameterChanges* changes = nullptr)
  {
    // One buffer of 256 floats is split into four 64-frame channels, two inputs and two outputs.
    // The pointer arrays hold two entries, enough for up to two channels.
    std::vector<float> buf(64 * 4, 0.0f);
    float* in[] = {buf.data(), buf.data() + 64};
    float* out[] = {buf.data() + 128, buf.data() + 192};
    AudioBusBuffers inBus{};
    AudioBusBuffers outBus{};
    inBus.numChannels = outBus.numChannels = plugin.Channels();
    // Bit i set marks input channel i as silent for the block.
    inBus.silenceFlags = inputSilence;
    inBus.channelBuffers32 = in;
    outBus.channelBuffers32 = out;
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 64;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = changes;
    return processor->process(data);
  }
};
} // namespace

TEST_F(BundleHostSequence, StateTransitionsRepeatOnTheSameObject)
{
  EXPECT_EQ(component->setActive(false), kResultOk); // redundant: still fine
  for (int round = 0; round < 4; ++round)
  {
    SCOPED_TRACE(round);
    EXPECT_EQ(Setup(), kResultOk);
    EXPECT_EQ(component->setActive(true), kResultOk);
    EXPECT_EQ(component->setActive(false), kResultOk);
    // Deactivating the buses may return kResultOk or another code, but not kResultFalse.
    EXPECT_NE(component->activateBus(kAudio, kInput, 0, false), kResultFalse);
    EXPECT_NE(component->activateBus(kAudio, kOutput, 0, false), kResultFalse);
    EXPECT_EQ(component->terminate(), kResultOk);
    // terminate followed by initialize on the same object, with the module's host context.
    EXPECT_EQ(component->initialize(static_cast<IHostApplication*>(&module.Context())), kResultOk);
    // The buses are reactivated only in the first two rounds, so rounds 2 and 3 set up and
    // activate with both buses off.
    if (round < 2)
    {
      EXPECT_EQ(component->activateBus(kAudio, kInput, 0, true), kResultOk);
      EXPECT_EQ(component->activateBus(kAudio, kOutput, 0, true), kResultOk);
    }
  }
  EXPECT_EQ(component->setActive(false), kResultOk);
  // Suspend and resume.
  for (int i = 0; i < 3; ++i)
  {
    // Odd i asks for 64-bit, even i for 32-bit: 32, 64, 32.
    EXPECT_EQ(processor->canProcessSampleSize(i % 2 ? kSample64 : kSample32), kResultOk);
    EXPECT_EQ(Setup(48000.0, i % 2 ? kSample64 : kSample32), kResultOk);
    EXPECT_EQ(component->setActive(true), kResultOk);
    EXPECT_EQ(component->setActive(false), kResultOk);
  }
}

TEST_F(BundleHostSequence, TheReverbsTailIsReportedOnceProcessingIsSetUp)
{
  // A host that is not Logic: it must not cut the reverb off when the input stops either.
  ASSERT_EQ(Setup(), kResultOk);
  ASSERT_EQ(component->setActive(true), kResultOk);
  // Read only after setupProcessing and setActive(true).
  EXPECT_EQ(processor->getTailSamples(), 16777215u);
  component->setActive(false);
}

TEST_F(BundleHostSequence, EverySilenceFlagCombinationAndFlushIsAccepted)
{
  Run();
  // Every mask over the channels: for two channels, flags run from 0 to 3.
  for (uint64 flags = 0; flags < (uint64(1) << plugin.Channels()); ++flags)
    EXPECT_EQ(Block(flags), kResultOk);
  vchost::ParameterChanges changes;
  changes.Add(0, 0, 1.0);
  EXPECT_EQ(Flush(&changes), kResultOk);
  // A change delivered only to the processor must show up in the controller's value.
  EXPECT_EQ(controller->getParamNormalized(0), 1.0);
  Halt();
}

TEST_F(BundleHostSequence, ProcessesFromAnotherThreadThanTheOneThatActivated)
{
  Run();
  // Only the audio thread writes results until join, so the vector needs no lock.
  std::vector<tresult> results;
  std::thread audio(
      [&]
      {
        for (int i = 0; i < 2000; ++i)
          results.push_back(Block());
      });
  audio.join();
  EXPECT_EQ(results, std::vector<tresult>(2000, kResultOk));
  Halt();
}

TEST_F(BundleHostSequence, SampleAccurateAutomationOfEveryParameterIsAccepted)
{
  Run();
  // The fixed seed makes the automation the same on every run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> value(0.0, 1.0);
  // Offsets 2 to 63 fall inside the 64-frame block. Block 0 also adds points at offsets 0 and 1
  // for every parameter.
  std::uniform_int_distribution<int> offset(2, 63);
  vchost::ParameterChanges changes;
  for (int block = 0; block < 3; ++block)
  {
    changes.Clear();
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
      ParameterInfo info{};
      ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
      ASSERT_TRUE(info.flags & ParameterInfo::kCanAutomate);
      if (block == 0)
      {
        changes.Add(info.id, 0, value(rng));
        changes.Add(info.id, 1, value(rng));
      }
      for (int k = 0; k < 10; ++k)
        changes.Add(info.id, offset(rng), value(rng));
    }
    EXPECT_EQ(Block(0, &changes), kResultOk);
  }
  for (int32 i = 0; i < controller->getParameterCount(); ++i)
  {
    // Index i is used as the ParamID, as the bypass test does with count − 1.
    const double v = controller->getParamNormalized(static_cast<ParamID>(i));
    EXPECT_TRUE(v >= 0.0 && v <= 1.0);
  }
  Halt();
}

TEST_F(BundleHostSequence, BypassSurvivesAPresetRoundTrip)
{
  // Bypass is taken as the last parameter, with an ID equal to its index. Its flag is checked
  // before anything relies on that.
  const ParamID bypass = static_cast<ParamID>(controller->getParameterCount() - 1);
  ParameterInfo info{};
  ASSERT_EQ(controller->getParameterInfo(static_cast<int32>(bypass), info), kResultOk);
  ASSERT_TRUE(info.flags & ParameterInfo::kIsBypass);
  ASSERT_EQ(Setup(), kResultOk);
  ASSERT_EQ(component->setActive(true), kResultOk);

  // The controller and the processor each receive the value, so both sides of the state hold it.
  auto setBypass = [&](double v)
  {
    controller->setParamNormalized(bypass, v);
    vchost::ParameterChanges changes;
    changes.Add(bypass, 0, v);
    EXPECT_EQ(Flush(&changes), kResultOk);
  };
  setBypass(1.0);
  EXPECT_GE(controller->getParamNormalized(bypass), 1.0);
  vchost::MemoryStream componentBlob;
  vchost::MemoryStream controllerBlob;
  ASSERT_EQ(component->getState(&componentBlob), kResultOk);
  ASSERT_EQ(controller->getControllerState(&controllerBlob), kResultOk);
  // Bypass is cleared before restoring, so the final check passes only if the saved state brings
  // it back.
  setBypass(0.0);
  // getState left the stream at its end. Each reader needs a rewind, and the same component state
  // goes to both the component and the controller.
  componentBlob.Rewind();
  EXPECT_EQ(component->setState(&componentBlob), kResultOk);
  componentBlob.Rewind();
  EXPECT_EQ(controller->setComponentState(&componentBlob), kResultOk);
  // Controller state is applied only if getControllerState wrote any.
  if (!controllerBlob.Bytes().empty())
  {
    EXPECT_EQ(controller->setControllerState(&controllerBlob), kResultOk);
  }
  EXPECT_GE(controller->getParamNormalized(bypass), 1.0);
  component->setActive(false);
}
