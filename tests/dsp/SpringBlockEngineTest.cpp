// Spring::Process runs the block engine; Spring::ProcessPlain is the per-sample loop it must match bit
// for bit. Every case renders the same input with the same random draws both ways, for every instruction
// set this machine can run, and compares samples and final state exactly.

#include "dsp/Spring.h"
#include "tests/support/InstructionSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Settings
{
  int rate = 44100;
  double time = 56;
  double resonance = 180;
  double brightness = 4200;
  double density = 0.5;
  double decay = 1.0;
};

/** Before call `call`, the spring gets `settings` (recalculated), or only a new decay. */
struct Change
{
  int call;
  Settings settings;
  bool decayOnly = false;
};

struct Case
{
  std::string name;
  Settings start;
  std::vector<int> calls; // call sizes, repeated until `total` samples
  int total;
  std::vector<Change> changes = {};
};

/** Noise with a few loud bursts and stretches of silence, so the loops are driven, ring on, and decay. */
std::vector<double> Input(int n)
{
  std::vector<double> s(static_cast<size_t>(n));
  unsigned state = 12345;
  for (int i = 0; i < n; ++i)
  {
    state = state * 1664525u + 1013904223u;
    const double noise = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    const int phase = i % 6000;
    s[static_cast<size_t>(i)] = phase < 2500 ? 0.6 * noise : (phase < 2600 ? std::sin(0.2 * i) : 0.0);
  }
  return s;
}

void Apply(Spring& spring, const Settings& s)
{
  spring.mSampleRate = s.rate;
  spring.mTime = s.time;
  spring.mResonance = s.resonance;
  spring.mBrightness = s.brightness;
  spring.mDensity = s.density;
  spring.mDecay = s.decay;
}

/** Renders the case's input through a new spring, by blocks or by the per-sample loop. */
std::vector<double> Render(const Case& c, const std::vector<double>& input, bool plain,
                           std::unique_ptr<Spring>& spring)
{
  spring = std::make_unique<Spring>();
  EXPECT_FALSE(spring->RunsInBlocks()); // before the first recalculation the lines saturate and add noise
  Apply(*spring, c.start);
  spring->Update();
  EXPECT_TRUE(spring->RunsInBlocks());
  RandomSource::ThisThread().Seed(2024); // after construction, which seeds from the clock
  std::vector<double> out = input;
  int at = 0;
  for (int call = 0; at < c.total; ++call)
  {
    for (const Change& change : c.changes)
    {
      if (change.call == call)
      {
        if (change.decayOnly)
        {
          spring->mDecay = change.settings.decay;
        }
        else
        {
          Apply(*spring, change.settings);
          spring->Update();
        }
      }
    }
    const int n = std::min(c.calls[static_cast<size_t>(call) % c.calls.size()], c.total - at);
    if (plain)
    {
      spring->ProcessPlain(out.data() + at, n);
    }
    else
    {
      spring->Process(out.data() + at, n);
    }
    at += n;
  }
  return out;
}

bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSameSection(const Dsp::Biquad& got, const Dsp::Biquad& want, const char* what, int i)
{
  EXPECT_TRUE(SameBits(got.w1(), want.w1()) && SameBits(got.w2(), want.w2())) << what << " " << i;
}

void ExpectSameLine(const SpringDelayLine& got, const SpringDelayLine& want, const char* what)
{
  EXPECT_EQ(got.WriteIndex(), want.WriteIndex()) << what;
  EXPECT_TRUE(SameBits(got.DelaySamples(), want.DelaySamples())) << what;
}

void ExpectSameFilter(const OnePoleFilter& got, const OnePoleFilter& want, const char* what)
{
  EXPECT_TRUE(SameBits(got.x1, want.x1) && SameBits(got.y1, want.y1)) << what;
}

/** What the next call starts from; the loop values and line interpolators show in the next outputs. */
void ExpectSameState(const Spring& got, const Spring& want)
{
  for (int i = 0; i < Spring::kShortBankSize; ++i)
  {
    ExpectSameSection(got.ShortBankStage(i), want.ShortBankStage(i), "short bank stage", i);
  }
  for (int i = 0; i < Spring::kLongBankSize; ++i)
  {
    ExpectSameSection(got.LongBankStage(i), want.LongBankStage(i), "long bank stage", i);
  }
  ExpectSameSection(got.Peak(), want.Peak(), "peak", 0);
  ExpectSameSection(got.LowPass(), want.LowPass(), "low-pass", 0);
  ExpectSameLine(got.LineA(), want.LineA(), "line A");
  ExpectSameLine(got.LineB(), want.LineB(), "line B");
  ExpectSameLine(got.LineC(), want.LineC(), "line C");
  ExpectSameLine(got.LineD(), want.LineD(), "line D");
  ExpectSameFilter(got.NoiseLowPass(), want.NoiseLowPass(), "noise low-pass");
  ExpectSameFilter(got.NoiseHighPass(), want.NoiseHighPass(), "noise high-pass");
  ExpectSameFilter(got.InputHighPass(), want.InputHighPass(), "input high-pass");
}

/** Index of the first sample whose bits differ, or -1. */
int FirstDifference(const std::vector<double>& a, const std::vector<double>& b)
{
  for (size_t i = 0; i < a.size(); ++i)
  {
    if (!SameBits(a[i], b[i]))
    {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void ExpectBlocksMatchPlain(const Case& c, const std::vector<double>& input)
{
  SCOPED_TRACE(c.name);
  std::unique_ptr<Spring> reference;
  const std::vector<double> want = Render(c, input, true, reference);
  ForEachInstructionSet(
      [&]
      {
        std::unique_ptr<Spring> spring;
        const std::vector<double> got = Render(c, input, false, spring);
        const int at = FirstDifference(got, want);
        EXPECT_EQ(at, -1) << "sample " << at << ": " << got[static_cast<size_t>(at < 0 ? 0 : at)]
                          << " instead of " << want[static_cast<size_t>(at < 0 ? 0 : at)];
        ExpectSameState(*spring, *reference);
        // The draws were consumed alike: both generators stand at the same place.
        RandomSource probe = RandomSource::ThisThread();
        Render(c, input, true, reference);
        EXPECT_EQ(probe.Next(), RandomSource::ThisThread().Next());
      });
}

Settings With(Settings s, double density, int rate)
{
  s.density = density;
  s.rate = rate;
  return s;
}
} // namespace

// Densities 0 to 1 with fractional stage counts, rates from 8 kHz up (13300 Hz and below move designs
// that reach half the rate), and calls from single samples to blocks longer than the engine's own.
TEST(SpringBlockEngineTest, SameSamplesAsThePerSampleLoop)
{
  const Settings base;
  const std::vector<Case> cases = {
      {"defaults, 512", base, {512}, 14000},
      {"density 1 at 48 kHz, single samples then uneven",
       With(base, 1.0, 48000),
       {1, 1, 1, 2, 3, 700, 1},
       9000},
      {"density 0", With(base, 0.0, 48000), {64}, 12000},
      {"density 0.29 at 96 kHz, uneven", With(base, 0.29, 96000), {7, 1, 300, 4096}, 14000},
      {"density 0.57 at 192 kHz, 4096", With(base, 0.57, 192000), {4096}, 20000},
      {"density 0.58 at 11025 Hz", With(base, 0.58, 11025), {333}, 9000},
      {"density 0.35 at 8 kHz", With(base, 0.35, 8000), {100, 33}, 9000},
      {"density 1 at 13300 Hz", With(base, 1.0, 13300), {256}, 9000},
      {"density 0.05 at 22050 Hz", With(base, 0.05, 22050), {129}, 9000},
      {"shortest loops (24 ms), density 1", {48000, 24, 300, 3000, 1.0, 0.0}, {5000, 4096, 1}, 16000},
      {"longest loops (100 ms)", {44100, 100, 50, 6000, 0.83, 0.37}, {1024, 1025}, 16000},
      // Outside the plug-in's ranges: loops of a few samples (short sub-blocks) and of one (sample by
      // sample).
      {"loops of a few samples", {48000, 1, 180, 4200, 0.6, 1.0}, {512}, 6000},
      {"loops of one sample", {48000, 0.01, 180, 4200, 0.6, 1.0}, {512}, 3000},
  };
  const std::vector<double> input = Input(20000);
  for (const Case& c : cases)
  {
    ExpectBlocksMatchPlain(c, input);
  }
  // Delays as long as the lines' rings: line A's inputs cannot be written ahead of its reads. What line
  // A passes on reaches the output through line C, a ring's length later.
  ExpectBlocksMatchPlain(
      {"lines as long as their rings", {48000, 4990, 180, 4200, 0.6, 1.0}, {512, 700}, 52000}, Input(52000));
}

TEST(SpringBlockEngineTest, SettingsChangedBetweenCalls)
{
  const Settings a{48000, 56, 180, 4200, 0.5, 1.0};
  const Settings b{48000, 24, 300, 3000, 1.0, 0.2};
  const Settings c{48000, 90, 60, 5800, 0.29, 0.7};
  Settings decayOnly = b;
  decayOnly.decay = 0.0;
  std::vector<Change> changes;
  for (int call = 3; call < 60; call += 3)
  {
    const Settings& s = (call / 3) % 3 == 0 ? a : ((call / 3) % 3 == 1 ? b : c);
    changes.push_back({call, s});
    changes.push_back({call + 1, decayOnly, true});
  }
  ExpectBlocksMatchPlain({"jumps of every setting", a, {256, 100, 37}, 16000, changes}, Input(16000));

  // A knob moved smoothly: a new density and brightness every 64 samples.
  std::vector<Change> glide;
  for (int call = 1; call < 200; ++call)
  {
    Settings s = a;
    s.density = 0.2 + 0.004 * call;
    s.brightness = 3000 + 15 * call;
    glide.push_back({call, s});
  }
  ExpectBlocksMatchPlain({"smooth automation", a, {64}, 12800, glide}, Input(12800));
}

TEST(SpringBlockEngineTest, LongRunAtFullDensity)
{
  // Five seconds at 48 kHz in the plug-in's 512-frame blocks: rounding that drifted apart would show.
  std::vector<double> input = Input(240000);
  ExpectBlocksMatchPlain({"long run", With(Settings{}, 1.0, 48000), {512}, 240000}, input);
}

TEST(SpringBlockEngineTest, NonFiniteInputGivesTheSameSamples)
{
  std::vector<double> input = Input(6000);
  input[1000] = std::numeric_limits<double>::infinity();
  input[1001] = std::numeric_limits<double>::quiet_NaN();
  ExpectBlocksMatchPlain({"non-finite input", With(Settings{}, 1.0, 48000), {512}, 6000}, input);
}

// The plug-in's differential test and benchmark rely on the switch reaching springs that already exist.
TEST(SpringBlockEngineTest, ThePerSampleLoopCanBeForcedForEverySpring)
{
  auto spring = std::make_unique<Spring>();
  spring->Update();
  ASSERT_TRUE(spring->RunsInBlocks());
  Spring::ForcePerSampleLoop(true);
  EXPECT_FALSE(spring->RunsInBlocks());
  Spring::ForcePerSampleLoop(false);
  EXPECT_TRUE(spring->RunsInBlocks());
}

// Line C's read-ahead from the block's modulation range must give what checking every sample gives.
TEST(SpringBlockEngineTest, ReadAheadFromTheModulationRangeMatchesTheScan)
{
  SpringDelayLine line;
  line.mModDepth = 0.002;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row
  {
    double ms;
    std::vector<double> c;
  };
  // Delays of about 10 and 11.5 samples (the bound decides near n + 1), a long one, and a NaN.
  const std::vector<Row> rows = {
      {10.0 / 44.1, {0.0, -1.0, 1.0, -2.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
      {11.5 / 44.1, {1.0, 1.0, -1.5, 0.2, -0.2, 1.9, -1.9, 0.0, 0.3, 0.1, 0.0, 0.0}},
      {56.0, {-1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
      {56.0, {0.0, nan, 0.0}},
  };
  for (const Row& row : rows)
  {
    line.SetDelay(row.ms);
    for (int n = 0; n <= static_cast<int>(row.c.size()); ++n)
    {
      double low = 0, high = 0;
      bool hasNan = false;
      for (int i = 0; i < n; ++i)
      {
        low = std::min(low, row.c[static_cast<size_t>(i)]);
        high = std::max(high, row.c[static_cast<size_t>(i)]);
        hasNan |= std::isnan(row.c[static_cast<size_t>(i)]);
      }
      if (hasNan)
      {
        low = high = nan;
      }
      EXPECT_EQ(line.ReadableAhead(row.c.data(), n, low, high), line.ReadableAhead(row.c.data(), n))
          << row.ms << " ms, " << n << " samples";
    }
  }
}
