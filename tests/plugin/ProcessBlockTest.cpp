/*
 * Compares ProcessBlock output with ReferenceSprings, three springs configured from the same
 * parameters and run with the same random seed, so results can be checked with exact equality. Rig
 * sets springs and mix, starts the plug-in, runs a zero-frame block so the announced settings
 * reach its springs, then configures the reference; Process reseeds the thread's random source
 * before each block so both sides draw the same numbers. Tests cover routing for each spring count
 * and layout, dry mix, non-finite input, slicing of long blocks, empty blocks, in-place buffers,
 * an unconnected output, and the block loop against the per-sample loop on each instruction set.
 */
#include "PluginRig.h"
#include "tests/support/InstructionSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace iplug;

namespace
{

constexpr int kRate = 48000;
constexpr unsigned kSeed = 11;

struct Rig
{
  RecordingPlugin plug;
  ReferenceSprings reference;

  // springsValue is the list index, so 0 means one spring; mixPercent is the Dry/Wet percentage.
  Rig(int springsValue, double mixPercent, int nChannels)
  {
    plug.GetParam(kSpringsNumber)->Set(springsValue);
    plug.GetParam(kDryWet)->Set(mixPercent);
    plug.Start(kRate, 512, nChannels);
    plug.ProcessBlock(nullptr, nullptr, 0); // the announced settings reach the springs
    reference.Configure(plug, kRate);
  }

  void Process(std::vector<std::vector<double>>& in, std::vector<std::vector<double>>& out)
  {
    // For mono the second pointer is null, so only one channel is passed in and out.
    double* inPtrs[2] = {in[0].data(), in.size() > 1 ? in[1].data() : nullptr};
    double* outPtrs[2] = {out[0].data(), out.size() > 1 ? out[1].data() : nullptr};
    RandomSource::ThisThread().Seed(kSeed);
    plug.ProcessBlock(inPtrs, outPtrs, static_cast<int>(in[0].size()));
  }
};

// Largest absolute sample, 0 for an empty vector.
double Peak(const std::vector<double>& v)
{
  double peak = 0;
  for (double x : v)
    peak = std::max(peak, std::fabs(x));
  return peak;
}

} // namespace

// The expected output follows the routing table: one spring goes to every channel; with two,
// spring 1 feeds channel 1 and spring 2 feeds channel 2; with three, spring 3 is added to both at
// 0.8. The reference runs on input channel 0 alone.
TEST(ProcessBlock, RoutingTableForEveryCountAndLayout)
{
  struct Case
  {
    int springsValue;
    int nChannels;
    double mixPercent;
  } cases[] = {
      {0, 1, 100}, {0, 2, 100}, {1, 1, 100}, {1, 2, 100}, {2, 1, 100}, {2, 2, 100}, {2, 2, 30}, {1, 2, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "springs " << c.springsValue + 1 << ", channels " << c.nChannels
                                    << ", mix " << c.mixPercent);
    Rig rig(c.springsValue, c.mixPercent, c.nChannels);
    const int n = 700;
    const int count = c.springsValue + 1;
    std::vector<std::vector<double>> in(static_cast<size_t>(c.nChannels), TestSignal(n));
    if (c.nChannels == 2)
      in[1] = TestSignal(n, -0.25);
    // Outputs start at 99 so that any sample left unwritten fails the comparison.
    std::vector<std::vector<double>> out(static_cast<size_t>(c.nChannels), std::vector<double>(n, 99.0));
    rig.Process(in, out);
    const auto wet = rig.reference.Run(in[0], count, kSeed);

    const double mix = c.mixPercent / 100;
    for (int ch = 0; ch < c.nChannels; ++ch)
    {
      for (int m = 0; m < n; ++m)
      {
        double w = 0;
        if (count == 1)
          w = wet[0][m];
        else if (count == 2)
          w = wet[static_cast<size_t>(ch)][m];
        else
          w = wet[static_cast<size_t>(ch)][m] + 0.8 * wet[2][m];
        // Example: at mix 30 each sample is 0.3 times the wet value plus 0.7 times the dry input
        // of the same channel.
        const double expected = mix * w + (1. - mix) * in[static_cast<size_t>(ch)][m];
        ASSERT_EQ(out[static_cast<size_t>(ch)][m], expected) << "channel " << ch << " frame " << m;
      }
    }
    // Every active spring's level is recorded, also where its output is not heard (spring 2 on mono).
    for (int s = 0; s < 3; ++s)
      EXPECT_EQ(rig.plug.mPeaks[static_cast<size_t>(s)].load(),
                s < count ? Peak(wet[static_cast<size_t>(s)]) : 0.0);
  }
}

TEST(ProcessBlock, DryMixReturnsTheInputAndChannelTwoFeedsNoSpring)
{
  // Input 1 is silent and input 2 carries the signal, at zero mix with three springs.
  Rig rig(2, 0, 2);
  const int n = 400;
  std::vector<std::vector<double>> in = {std::vector<double>(n, 0.0), TestSignal(n)};
  std::vector<std::vector<double>> out(2, std::vector<double>(n, 5.0));
  rig.Process(in, out);
  EXPECT_EQ(out, in);
  // The filters' denormal guard leaves a level far below anything audible.
  for (const auto& peak : rig.plug.mPeaks)
    EXPECT_LT(peak.load(), 1e-20) << "a signal on input 2 alone makes no level";
}

// Non-finite input must give finite output at any mix, and at zero mix each non-finite input
// sample must come out as 0.
TEST(ProcessBlock, NaNAndInfInputCountAsSilenceInTheDryPathToo)
{
  const double kNaN = std::nan("");
  const double kInf = INFINITY;
  for (double mixPercent : {100.0, 30.0, 0.0})
    for (int springsValue : {0, 2})
    {
      SCOPED_TRACE(testing::Message() << "mix " << mixPercent << ", springs " << springsValue + 1);
      const int n = 300;
      std::vector<std::vector<double>> in = {TestSignal(n), TestSignal(n, -0.25)};
      // Channel 1 gets NaN at frames 0, 17 and 250; channel 2 gets an infinity at the following
      // frame, +Inf after odd frames (18), -Inf after even ones (1, 251), and NaN at frame 40.
      for (int m : {0, 17, 250})
      {
        in[0][static_cast<size_t>(m)] = kNaN;
        in[1][static_cast<size_t>(m + 1)] = m % 2 ? kInf : -kInf;
      }
      in[1][40] = kNaN;
      std::vector<std::vector<double>> out(2, std::vector<double>(n, 5.0));
      Rig rig(springsValue, mixPercent, 2);
      rig.Process(in, out);
      for (int c = 0; c < 2; ++c)
        for (int m = 0; m < n; ++m)
        {
          const double x = out[static_cast<size_t>(c)][static_cast<size_t>(m)];
          ASSERT_TRUE(std::isfinite(x)) << "channel " << c << ", frame " << m;
          // Dry alone: every finite sample as it came, every other one silent.
          const double dry = in[static_cast<size_t>(c)][static_cast<size_t>(m)];
          if (mixPercent == 0.0)
          {
            ASSERT_EQ(x, std::isfinite(dry) ? dry : 0.0) << "channel " << c << ", frame " << m;
          }
        }
    }
}

// One call of 10000 frames must match three calls of 4096, 4096 and 1808 frames with the same
// seeding, write nothing past the block, and report peaks over all its frames.
TEST(ProcessBlock, LongBlocksRunInSlicesAndEqualTheSameSlicesCalledOneByOne)
{
  const int n = 10000;
  Rig whole(2, 100, 2);
  Rig pieces(2, 100, 2);
  std::vector<std::vector<double>> in = {TestSignal(n), TestSignal(n, 0.1)};
  // Eight extra samples at 7.0 past the block catch any write beyond the frame count.
  std::vector<std::vector<double>> outWhole(2, std::vector<double>(n + 8, 7.0));
  std::vector<std::vector<double>> outPieces(2, std::vector<double>(n, 0.0));
  {
    double* inPtrs[2] = {in[0].data(), in[1].data()};
    double* outPtrs[2] = {outWhole[0].data(), outWhole[1].data()};
    RandomSource::ThisThread().Seed(kSeed);
    whole.plug.ProcessBlock(inPtrs, outPtrs, n);
  }
  // Each call reports only its own block's peaks, so the pieces' maximum is what the single call
  // must equal.
  double peaksOfPieces[3] = {0, 0, 0};
  RandomSource::ThisThread().Seed(kSeed);
  for (int offset : {0, 4096, 8192})
  {
    const int slice = std::min(4096, n - offset);
    double* inPtrs[2] = {in[0].data() + offset, in[1].data() + offset};
    double* outPtrs[2] = {outPieces[0].data() + offset, outPieces[1].data() + offset};
    pieces.plug.ProcessBlock(inPtrs, outPtrs, slice);
    for (int s = 0; s < 3; ++s)
      peaksOfPieces[s] = std::max(peaksOfPieces[s], pieces.plug.mPeaks[static_cast<size_t>(s)].load());
  }
  for (int ch = 0; ch < 2; ++ch)
  {
    for (int m = 0; m < n; ++m)
      ASSERT_EQ(outWhole[static_cast<size_t>(ch)][m], outPieces[static_cast<size_t>(ch)][m]) << m;
    for (int m = n; m < n + 8; ++m)
      EXPECT_EQ(outWhole[static_cast<size_t>(ch)][m], 7.0) << "nothing written past the block";
  }
  for (int s = 0; s < 3; ++s)
    EXPECT_EQ(whole.plug.mPeaks[static_cast<size_t>(s)].load(), peaksOfPieces[s]) << "peaks cover all frames";
}

TEST(ProcessBlock, EmptyBlockWritesNothingAndClearsThePeaks)
{
  // A first block of 64 frames makes the peaks nonzero, so that clearing them by the empty block
  // can be seen.
  Rig rig(2, 100, 2);
  std::vector<std::vector<double>> in = {TestSignal(64), TestSignal(64)};
  std::vector<std::vector<double>> out(2, std::vector<double>(64));
  rig.Process(in, out);
  ASSERT_GT(rig.plug.mPeaks[0].load(), 0.0);
  std::vector<std::vector<double>> untouched(2, std::vector<double>(64, 3.0));
  double* inPtrs[2] = {in[0].data(), in[1].data()};
  double* outPtrs[2] = {untouched[0].data(), untouched[1].data()};
  rig.plug.ProcessBlock(inPtrs, outPtrs, 0);
  EXPECT_EQ(untouched, std::vector<std::vector<double>>(2, std::vector<double>(64, 3.0)));
  for (const auto& peak : rig.plug.mPeaks)
    EXPECT_EQ(peak.load(), 0.0);
}

// With input and output pointers the same, at mix 40, the result must equal that of separate
// buffers.
TEST(ProcessBlock, InPlaceBuffersGiveTheSameResult)
{
  const int n = 5000;
  Rig separate(2, 40, 2);
  Rig inPlace(2, 40, 2);
  std::vector<std::vector<double>> in = {TestSignal(n), TestSignal(n, 0.3)};
  std::vector<std::vector<double>> out(2, std::vector<double>(n));
  separate.Process(in, out);
  std::vector<std::vector<double>> shared = in;
  double* ptrs[2] = {shared[0].data(), shared[1].data()};
  RandomSource::ThisThread().Seed(kSeed);
  inPlace.plug.ProcessBlock(ptrs, ptrs, n);
  EXPECT_EQ(shared, out);
}

TEST(ProcessBlock, NoConnectedOutputRunsTheSpringsButRecordsNoLevel)
{
  Rig rig(0, 100, 2);
  // With no output connected, the buffers must keep their 1.0 and no peak is recorded.
  rig.plug.SetChannelConnections(kOutput, 0);
  std::vector<std::vector<double>> in = {TestSignal(256), TestSignal(256)};
  std::vector<std::vector<double>> out(2, std::vector<double>(256, 1.0));
  rig.Process(in, out);
  EXPECT_EQ(rig.plug.mPeaks[0].load(), 0.0);
  EXPECT_EQ(out[0], std::vector<double>(256, 1.0));
}

// The springs run over blocks; their per-sample loop is the reference. Through ProcessBlock as a host drives
// it, for 1 to 3 springs (their draws taken in the plug-in's order), blocks from 1 frame to more than a
// slice, and settings automated between blocks on the audio thread and from another thread.
TEST(ProcessBlock, SpringsOverBlocksGiveTheSamplesOfTheirPerSampleLoop)
{
  // 14926 frames in all, in blocks from 1 frame up to 9000.
  const int blocks[] = {512, 1, 4100, 37, 9000, 64, 700, 512};
  int total = 0;
  for (int n : blocks)
    total += n;
  const std::vector<double> left = TestSignal(total), right = TestSignal(total, 0.2);

  // Renders both channels into one vector, left then right, with a fresh plug-in each time; the
  // per-sample switch is set back to false before returning so later tests run the block loop.
  const auto render = [&](int springsValue, bool perSample)
  {
    Spring::ForcePerSampleLoop(perSample);
    auto plug = std::make_unique<RecordingPlugin>();
    plug->GetParam(kSpringsNumber)->Set(springsValue);
    plug->GetParam(kDryWet)->Set(100);
    plug->Start(kRate, 512, 2);
    plug->ProcessBlock(nullptr, nullptr, 0);
    RandomSource::ThisThread().Seed(kSeed);
    std::vector<double> out(2 * static_cast<size_t>(total));
    int at = 0;
    for (size_t b = 0; b < std::size(blocks); ++b)
    {
      const auto automate = [&](int idx, double value)
      {
        IPlugProcessor::AudioThreadScope scope(*plug);
        plug->GetParam(idx)->Set(value);
        static_cast<IPluginBase&>(*plug).OnParamChange(idx, kHost, 0);
      };
      // Changes come before blocks 2, 3, 4 and 6, so they fall between blocks of different sizes.
      if (b == 2)
        automate(kDensity, 29);
      if (b == 3)
        automate(kTime, 30);
      if (b == 4)
        automate(kDecay, 0);
      if (b == 6)
      {
        plug->GetParam(kBrightness)->Set(5800); // from the host's thread: applied at the next block
        static_cast<IPluginBase&>(*plug).OnParamChange(kBrightness, kHost, -1);
        automate(kResonance, 300);
      }
      double* in[2] = {const_cast<double*>(left.data()) + at, const_cast<double*>(right.data()) + at};
      double* outs[2] = {out.data() + at, out.data() + total + at};
      plug->ProcessBlock(in, outs, blocks[b]);
      at += blocks[b];
    }
    Spring::ForcePerSampleLoop(false);
    return out;
  };

  for (int springsValue = 0; springsValue <= 2; ++springsValue)
  {
    SCOPED_TRACE(testing::Message() << springsValue + 1 << " springs");
    const std::vector<double> want = render(springsValue, true);
    ForEachInstructionSet(
        [&]
        {
          const std::vector<double> got = render(springsValue, false);
          // Compared bit for bit with memcmp, so even signed zeros and NaN bits must match the
          // per-sample render.
          EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(double)), 0);
        });
  }
}
