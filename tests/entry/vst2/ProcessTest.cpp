// Audio through the built module equals the plug-in class run directly on the test format base, and the
// VST3 bundle's output for the same input.
#include "../../support/NonFiniteBlock.h"
#include "../../support/ProcessRenders.h"
#include "RawVst2Host.h"
#include "vst2/VstSpeakerArrangement.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace vst2test;

using vctest::Change;
using vctest::OnFreshThread;
using vctest::Render;

namespace
{
constexpr vctest::RenderSetup kSetup{};
constexpr int kBlock = kSetup.block;
constexpr int kFrames = kSetup.block * kSetup.blocks;

// VST2 hands values over as 32-bit floats: these are exact in one, so all three renders get the same.
const std::vector<Change> kChanges = {{kSpringsNumber, 1.0, 0},
                                      {kTime, 0.25, 0},
                                      {kDecay, 0.625, 4},
                                      {kDryWet, 0.75, 7},
                                      {kSpringsNumber, 0.5, 9}};

/** Blocks of these lengths, cycled until the signal ends. */
using Lengths = std::vector<int>;

/** The VST2 module, through a host's calls: setParameter between blocks, processReplacing or
 *  processDoubleReplacing with the record's two pins each. */
template <class T>
Render RenderModule(int channels, const std::vector<Change>& changes, const Lengths& lengths = {kBlock})
{
  Module module;
  Instance e(module);
  if (channels == 1)
  {
    VstSpeakerArrangement mono{};
    mono.type = kSpeakerArrMono;
    mono.numChannels = 1;
    EXPECT_EQ(Dispatch(e.Get(), effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 1);
  }
  Dispatch(e.Get(), effSetProcessPrecision, 0, sizeof(T) == sizeof(double) ? 1 : 0);
  Dispatch(e.Get(), effMainsChanged, 0, 1);
  Render out(channels, std::vector<double>(kFrames));
  OnFreshThread(
      [&]
      {
        std::vector<std::vector<T>> in(2), block(2, std::vector<T>(kFrames));
        for (int c = 0; c < 2; ++c)
          for (double v : vctest::TestInput(c < channels ? c : 0, kFrames))
            in[c].push_back(c < channels ? static_cast<T>(v) : T(0));
        size_t next = 0;
        for (int pos = 0; pos < kFrames;)
        {
          const int n = std::min(lengths[next++ % lengths.size()], kFrames - pos);
          for (const Change& c : changes)
            if (c.block * kBlock >= pos && c.block * kBlock < pos + std::max(n, 1))
              e->setParameter(e.Get(), c.param, static_cast<float>(c.normalized));
          T* ins[2] = {in[0].data() + pos, in[1].data() + pos};
          T* outs[2] = {block[0].data(), block[1].data()};
          if constexpr (sizeof(T) == sizeof(double))
            e->processDoubleReplacing(e.Get(), ins, outs, n);
          else
            e->processReplacing(e.Get(), ins, outs, n);
          for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
              out[c][pos + i] = static_cast<double>(block[c][i]);
          // A pin the mono arrangement leaves unused is silent.
          for (int c = channels; c < 2; ++c)
            for (int i = 0; i < n; ++i)
              EXPECT_EQ(block[c][i], T(0));
          pos += n;
        }
      });
  Dispatch(e.Get(), effMainsChanged, 0, 0);
  return out;
}

class Vst2Process : public ::testing::TestWithParam<vctest::Setting>
{
protected:
  Render ThroughModule(const std::vector<Change>& changes, const Lengths& lengths = {kBlock})
  {
    const int ch = GetParam().channels;
    return GetParam().dbl ? RenderModule<double>(ch, changes, lengths)
                          : RenderModule<float>(ch, changes, lengths);
  }
  Render ThroughClass(const std::vector<Change>& changes)
  {
    return vctest::RenderDirectAs(GetParam(), changes);
  }
  Render ThroughBundle(const std::vector<Change>& changes)
  {
    return vctest::RenderBundleAs(VC_VST3_BUNDLE, GetParam(), changes);
  }
};

} // namespace

TEST_P(Vst2Process, EqualsProcessBlockAndTheVst3BundleSampleForSample)
{
  const Render module = ThroughModule(kChanges);
  const Render direct = ThroughClass(kChanges);
  const Render bundle = ThroughBundle(kChanges);
  ASSERT_EQ(module.size(), static_cast<size_t>(GetParam().channels));
  for (size_t c = 0; c < module.size(); ++c)
  {
    EXPECT_GT(vctest::Energy(module[c]), 0.0);
    EXPECT_EQ(module[c], direct[c]) << "channel " << c;
    EXPECT_EQ(module[c], bundle[c]) << "channel " << c;
  }
}

TEST_P(Vst2Process, BlocksOfAnyLengthGiveTheSameSignal)
{
  // Longer than announced, a single frame, none, odd lengths: the host's cut does not show in the signal.
  // One spring: several springs take turns at the thread's noise generator block by block, so their noise,
  // though not their sound, follows the cut.
  const std::vector<Change> oneSpring = {{kSpringsNumber, 0.0, 0}};
  const Render even = ThroughModule(oneSpring);
  const Render odd = ThroughModule(oneSpring, {kBlock * 3, 1, 0, 17, kBlock - 1, 5000});
  for (size_t c = 0; c < even.size(); ++c)
    EXPECT_EQ(even[c], odd[c]) << "channel " << c;
}

INSTANTIATE_TEST_SUITE_P(MonoStereo32And64, Vst2Process, vctest::MonoStereo32And64(), vctest::SettingName);

TEST(Vst2ProcessEdges, SilenceBeforeAnyRateNullBuffersAndInPlaceBlocks)
{
  Module module;
  AEffect* e = module.VSTPluginMain()(&RecordingHost);
  ASSERT_NE(e, nullptr);
  Dispatch(e, effOpen);
  std::vector<float> l(64, 0.5f), r(64, 0.5f);
  float* io[] = {l.data(), r.data()};
  // Nothing runs before the host gives a rate: the outputs are silent, not stale.
  e->processReplacing(e, io, io, 64);
  EXPECT_EQ(l, std::vector<float>(64, 0.f));

  Dispatch(e, effSetSampleRate, 0, 0, nullptr, 44100.f);
  Dispatch(e, effMainsChanged, 0, 1);
  std::fill(l.begin(), l.end(), 0.5f);
  e->processReplacing(e, io, io, 64); // in place
  EXPECT_NE(l[10], 0.5f);
  float* none[] = {nullptr, nullptr};
  e->processReplacing(e, none, io, 64); // no input: silence in
  e->processReplacing(e, io, none, 64); // no output: nothing written
  e->processReplacing(e, nullptr, nullptr, 64);
  e->processReplacing(e, io, io, 0);
  e->processReplacing(e, io, io, -5);
  for (float v : l)
    EXPECT_TRUE(std::isfinite(v));
  Dispatch(e, effClose);
}

TEST(Vst2ProcessEdges, NaNAndInfInputNeverReachTheOutput)
{
  Module module;
  Instance e(module);
  ASSERT_NE(e.Get(), nullptr);
  Dispatch(e.Get(), effMainsChanged, 0, 1);
  // Even fully wet the dry path used to carry them.
  for (float dryWet : {1.f, 0.3f, 0.f})
  {
    SCOPED_TRACE(dryWet);
    e->setParameter(e.Get(), kDryWet, dryWet);
    auto in = vctest::NonFiniteBlock<float>(256);
    auto out = in;
    float* inPtr[] = {in[0].data(), in[1].data()};
    float* outPtr[] = {out[0].data(), out[1].data()};
    e->processReplacing(e.Get(), inPtr, outPtr, 256);
    EXPECT_TRUE(vctest::AllFinite(out, 2));
    auto in64 = vctest::NonFiniteBlock<double>(256);
    auto out64 = in64;
    double* inPtr64[] = {in64[0].data(), in64[1].data()};
    double* outPtr64[] = {out64[0].data(), out64[1].data()};
    e->processDoubleReplacing(e.Get(), inPtr64, outPtr64, 256);
    EXPECT_TRUE(vctest::AllFinite(out64, 2));
  }
}

TEST(Vst2ProcessEdges, RateAndBlockSizeGivenWhileSwitchedOnWaitForTheSwitchOff)
{
  // Two instances, one told 96 kHz while running: until it is switched off both sound alike.
  Module module;
  Instance a(module), b(module);
  for (AEffect* e : {a.Get(), b.Get()})
    Dispatch(e, effMainsChanged, 0, 1);
  Dispatch(b.Get(), effSetSampleRate, 0, 0, nullptr, 96000.f);
  Dispatch(b.Get(), effSetBlockSize, 0, 64);
  std::vector<std::vector<float>> outs;
  for (AEffect* e : {a.Get(), b.Get()})
    OnFreshThread(
        [&]
        {
          std::vector<float> l(512, 0.f), r(512, 0.f);
          l[0] = r[0] = 1.f;
          float* io[] = {l.data(), r.data()};
          e->processReplacing(e, io, io, 512);
          outs.push_back(l);
        });
  EXPECT_EQ(outs[0], outs[1]);
}

TEST(Vst2Threads, AutomationFromAHostThreadWhileBlocksRun)
{
  Module module;
  Instance e(module);
  Dispatch(e.Get(), effMainsChanged, 0, 1);
  constexpr int kBlocks = 300;
  std::atomic<bool> changerDone{false};
  std::atomic<bool> finite{true};
  std::thread audio(
      [&]
      {
        std::vector<float> l(512), r(512);
        float* io[] = {l.data(), r.data()};
        for (int b = 0; b < kBlocks || !changerDone.load(); ++b)
        {
          for (int i = 0; i < 512; ++i)
            l[static_cast<size_t>(i)] = r[static_cast<size_t>(i)] = (i % 64 == 0) ? 0.5f : 0.f;
          e->processReplacing(e.Get(), io, io, 512);
          for (float v : l)
            finite = finite && std::isfinite(v);
        }
      });
  std::thread host(
      [&]
      {
        for (int k = 0; k < 5000; ++k)
          e->setParameter(e.Get(), k % kNumParams, static_cast<float>(k % 11) / 10.f);
        e->setParameter(e.Get(), kTime, 1.f);
        e->setParameter(e.Get(), kSpringsNumber, 0.5f);
        changerDone = true;
      });
  host.join();
  audio.join();
  EXPECT_TRUE(finite.load());
  EXPECT_EQ(e->getParameter(e.Get(), kTime), 1.f);
  EXPECT_EQ(QueryText(e.Get(), effGetParamDisplay, kSpringsNumber, 8).text, "Two");
  EXPECT_EQ(QueryText(e.Get(), effGetParamDisplay, kTime, 8).text, "100");
}
