/*
 * Checks the processor on a probe plug-in: channel limits from its config, the double and float
 * paths through ProcessBuffers, silence for missing buffers, the per-thread audio-thread marker
 * and clamping of float output. Start sets the rate and block size before any ProcessBuffers call.
 * The float path converts in block-size slices, so the probe's last frame count shows the slicing.
 */
#include "ProbePlugin.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <thread>
#include <vector>

using namespace iplug;

TEST(IPlugProcessor, ChannelLayoutsFromTheConfig)
{
  ProbePlugin plug;
  EXPECT_EQ(plug.MaxNChannels(kInput), 2);
  EXPECT_EQ(plug.MaxNChannels(kOutput), 2);
  // Only equal mono or stereo layouts are legal here.
  EXPECT_TRUE(plug.LegalIO(1, 1));
  EXPECT_TRUE(plug.LegalIO(2, 2));
  EXPECT_FALSE(plug.LegalIO(1, 2));
  // Connection counts are clamped into 0 to the maximum of 2.
  plug.SetChannelConnections(kOutput, 5);
  EXPECT_EQ(plug.NChannelsConnected(kOutput), 2);
  plug.SetChannelConnections(kOutput, -1);
  EXPECT_EQ(plug.NChannelsConnected(kOutput), 0);
}

TEST(IPlugProcessor, SingleAndDoublePrecisionBuffersGiveTheSameBlock)
{
  ProbePlugin plug;
  plug.Start(48000, 64, 2);
  EXPECT_EQ(plug.GetSampleRate(), 48000);
  EXPECT_EQ(plug.GetBlockSize(), 64);

  // 150 frames: the single-precision path converts in slices of the block size.
  const int n = 150;
  std::vector<double> inL(n), inR(n), outL(n), outR(n);
  std::vector<float> finL(n), finR(n), foutL(n), foutR(n);
  for (int i = 0; i < n; ++i)
  {
    inL[i] = finL[i] = 0.25f * static_cast<float>(i % 7);
    inR[i] = finR[i] = -0.5f;
  }
  double* din[] = {inL.data(), inR.data()};
  double* dout[] = {outL.data(), outR.data()};
  float* fin[] = {finL.data(), finR.data()};
  float* fout[] = {foutL.data(), foutR.data()};
  plug.ProcessBuffers(din, dout, n);
  EXPECT_EQ(plug.lastFrames, n) << "complete double buffers go through whole";
  plug.ProcessBuffers(fin, fout, n);
  // With block size 64, the 150 float frames go as 64, 64 and 22, and 22 is 150 − 128.
  EXPECT_EQ(plug.lastFrames, n - 128);
  for (int i = 0; i < n; ++i)
  {
    // The float output must equal the double output cast to float.
    ASSERT_EQ(foutL[i], static_cast<float>(outL[i])) << i;
    ASSERT_EQ(foutR[i], static_cast<float>(outR[i])) << i;
  }

  // In place: output buffers that are the input buffers.
  plug.ProcessBuffers(din, din, n);
  // Input and output share storage; the right channel's first sample is checked after in-place
  // processing.
  EXPECT_EQ(inR[0], -0.25 + 1);
}

TEST(IPlugProcessor, MissingBuffersReadAsSilenceAndAreDiscarded)
{
  ProbePlugin plug;
  plug.Start(44100, 32, 2);
  const int n = 100;
  std::vector<double> inL(n, 1.0), outL(n, -9.0);
  double* in[] = {inL.data(), nullptr};
  double* out[] = {outL.data(), nullptr};
  plug.ProcessBuffers(in, out, n);
  // With block size 32, 100 frames go as 32, 32, 32 and 4: four blocks.
  EXPECT_EQ(plug.blocks, 4) << "stand-in buffers are used in slices of the block size";
  for (double v : outL)
    ASSERT_EQ(v, 0.5);

  plug.ProcessBuffers(static_cast<double**>(nullptr), static_cast<double**>(nullptr), 10);
  plug.ProcessBuffers(in, out, -4);
  // Null channel arrays and negative frame counts process nothing.
  EXPECT_EQ(plug.lastFrames, 0);

  // No channel connected: the first input still reads as silence in both precisions, never as the
  // host's memory or an earlier block.
  std::vector<float> finL(n, 1.f), foutL(n, -9.f);
  float* fin[] = {finL.data(), nullptr};
  float* fout[] = {foutL.data(), nullptr};
  // This float run writes 0.5 into foutL before the connections are cut.
  plug.ProcessBuffers(fin, fout, n);
  plug.SetChannelConnections(kInput, 0);
  plug.SetChannelConnections(kOutput, 0);
  for (const bool single : {false, true})
  {
    plug.firstInputSample = -1.;
    if (single)
      plug.ProcessBuffers(fin, fout, n);
    else
      plug.ProcessBuffers(in, out, n);
    // With no inputs connected the first input still reads 0, in either precision.
    EXPECT_EQ(plug.firstInputSample, 0.) << (single ? "float" : "double");
  }
  EXPECT_EQ(foutL[0], 0.5f) << "nothing is written to an output that is not connected";
}

TEST(IPlugProcessor, AudioThreadScopeMarksOnlyItsThreadAndProcessor)
{
  ProbePlugin a, b;
  EXPECT_FALSE(a.IsAudioThread());
  {
    IPlugProcessor::AudioThreadScope scope(a);
    // The scope marks only this thread and only processor a; another thread sees false.
    EXPECT_TRUE(a.IsAudioThread());
    EXPECT_FALSE(b.IsAudioThread());
    bool seenElsewhere = true;
    std::thread([&] { seenElsewhere = a.IsAudioThread(); }).join();
    EXPECT_FALSE(seenElsewhere);
    {
      // A nested scope for b hides a until it ends.
      IPlugProcessor::AudioThreadScope inner(b);
      EXPECT_TRUE(b.IsAudioThread());
      EXPECT_FALSE(a.IsAudioThread());
    }
    EXPECT_TRUE(a.IsAudioThread());
  }
  EXPECT_FALSE(a.IsAudioThread());
}

TEST(IPlugProcessor, SingleOutputTakesTheLargestFloatForSamplesBeyondItsRange)
{
  // Loud finite input can drive a block's doubles past the float range; the host must not get Inf.
  struct LoudProbe : ProbePlugin
  {
    void ProcessBlock(iplug::sample**, iplug::sample** outputs, int nFrames) override
    {
      // 1e39 and -1e300 lie outside the float range, as does -FLT_MAX × 1.00000001 computed in
      // double; FLT_MAX and 0.1 lie inside it.
      const double values[] = {1e39, -1e300, FLT_MAX, 0.1, -FLT_MAX * 1.00000001};
      for (int c = 0; c < NChannelsConnected(iplug::kOutput); ++c)
        for (int i = 0; i < nFrames; ++i)
          outputs[c][i] = values[i % 5];
    }
  } plug;
  plug.Start(48000, 64, 2);
  std::vector<float> inL(5, FLT_MAX), inR(5, -FLT_MAX), outL(5), outR(5);
  float* in[] = {inL.data(), inR.data()};
  float* out[] = {outL.data(), outR.data()};
  plug.ProcessBuffers(in, out, 5);
  for (const std::vector<float>& ch : {outL, outR})
  {
    // Out-of-range samples become FLT_MAX or -FLT_MAX, keeping their sign.
    EXPECT_EQ(ch[0], FLT_MAX);
    EXPECT_EQ(ch[1], -FLT_MAX);
    EXPECT_EQ(ch[2], FLT_MAX);
    EXPECT_EQ(ch[3], 0.1f) << "samples inside the range convert as before";
    EXPECT_EQ(ch[4], -FLT_MAX);
  }
}
