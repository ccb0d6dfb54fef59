#include "dsp/Spring.h"
#include "dsp/SectionGramian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace
{
void ExpectSameDesign(const Dsp::Biquad& got, const Dsp::Biquad& want)
{
  EXPECT_EQ(got.b0(), want.b0());
  EXPECT_EQ(got.b1(), want.b1());
  EXPECT_EQ(got.b2(), want.b2());
  EXPECT_EQ(got.a1(), want.a1());
  EXPECT_EQ(got.a2(), want.a2());
}

Dsp::BiquadAllPass<1> AllPassAt(double hz, double fs)
{
  Dsp::BiquadAllPass<1> f;
  f.setup(hz / fs, 0.7);
  return f;
}

/** A plucked test signal: a short decaying burst followed by silence. */
std::vector<double> Pluck(int n)
{
  std::vector<double> s(n, 0.0);
  for (int i = 0; i < n && i < 400; ++i)
  {
    s[i] = std::sin(0.07 * i) * std::exp(-i / 80.0);
  }
  return s;
}

void ExpectLine(const SpringDelayLine& line, double ms, double samples)
{
  EXPECT_EQ(line.DelayMs(), ms);
  EXPECT_DOUBLE_EQ(line.DelaySamples(), samples);
  EXPECT_FALSE(line.mSaturate);
  EXPECT_FALSE(line.mNoise);
  EXPECT_EQ(line.mModDepth, 0.002);
}
} // namespace

TEST(SpringTest, RecalculationAtTheConstructionSettings)
{
  auto spring = std::make_unique<Spring>();
  EXPECT_TRUE(spring->LineA().mSaturate);
  EXPECT_TRUE(spring->LineD().mNoise);
  spring->Update();

  ExpectLine(spring->LineA(), 11.2, 493.92);
  ExpectLine(spring->LineB(), 0.11337868480725624, 5.0);
  ExpectLine(spring->LineC(), 56.0, 2469.6);
  ExpectLine(spring->LineD(), 24.347826086956523, 1073.7391304347827);

  const double e1 = 0.5496912006298837, e2 = 0.9025035883087955, e3 = 0.9943171743199516;
  const OnePoleFilter& low = spring->NoiseLowPass();
  EXPECT_EQ(low.a1, e1);
  EXPECT_EQ(low.b0, 1 - e1);
  EXPECT_EQ(low.b1, 0.0);
  const OnePoleFilter& high = spring->NoiseHighPass();
  EXPECT_EQ(high.a1, e2);
  EXPECT_EQ(high.b0, (1 + e2) * 0.5);
  EXPECT_EQ(high.b1, (1 + e2) * -0.5);
  const OnePoleFilter& input = spring->InputHighPass();
  EXPECT_EQ(input.a1, e3);
  EXPECT_EQ(input.b0, (1 + e3) * 0.5);

  Dsp::BiquadPeak<1> peak;
  peak.setup(180.0 / 44100, 9, 1.3);
  ExpectSameDesign(spring->Peak(), peak);
  Dsp::BiquadLowPass<1> lowPass;
  lowPass.setup(4200.0 / 44100, 0.7);
  ExpectSameDesign(spring->LowPass(), lowPass);

  // J = 10 stages from 0 Hz in steps of 580 Hz; K = 50 from 0 Hz in steps of 82 Hz.
  for (int m = 0; m < 10; ++m)
  {
    ExpectSameDesign(spring->ShortBankStage(m), AllPassAt(580.0 * m, 44100));
  }
  for (int p = 0; p < 50; ++p)
  {
    ExpectSameDesign(spring->LongBankStage(p), AllPassAt(82.0 * p, 44100));
  }
  ExpectSameDesign(spring->ShortBankStage(10), Dsp::Biquad{});
  ExpectSameDesign(spring->LongBankStage(50), Dsp::Biquad{});
}

TEST(SpringTest, LineDelaysForOtherRatesAndSettings)
{
  struct Case
  {
    int fs;
    double time, brightness;
    double aSamples, bMs, bSamples, cSamples, dSamples;
  };
  const Case cases[] = {
      // At 96 kHz line A keeps its 44.1-per-ms length; B's R = 11 gives 5.053125 samples, not 11.
      {96000, 56, 4200, 493.92, 0.11458333333333333, 5.053125, 2469.6, 1073.7391304347827},
      {44100, 100, 4200, 882.0, 0.11337868480725624, 5.0, 4410.0, 1917.3913043478262},
      // fs / (2 b) = 4.5 rounds half away from zero to 5.
      {44100, 56, 4900, 493.92, 0.11337868480725624, 5.0, 2469.6, 1073.7391304347827},
      // R = 4 at 48 kHz.
      {48000, 56, 6000, 493.92, 4.0 / 48000 * 1000, 3.675, 2469.6, 1073.7391304347827},
  };
  for (const Case& c : cases)
  {
    auto spring = std::make_unique<Spring>();
    spring->mSampleRate = c.fs;
    spring->mTime = c.time;
    spring->mBrightness = c.brightness;
    spring->Update();
    SCOPED_TRACE(testing::Message() << c.fs << " Hz, " << c.time << " ms, " << c.brightness << " Hz");
    EXPECT_DOUBLE_EQ(spring->LineA().DelaySamples(), c.aSamples);
    EXPECT_EQ(spring->LineB().DelayMs(), c.bMs);
    EXPECT_DOUBLE_EQ(spring->LineB().DelaySamples(), c.bSamples);
    EXPECT_EQ(spring->LineC().DelaySamples(), c.cSamples);
    EXPECT_EQ(spring->LineD().DelaySamples(), c.dSamples);
  }
}

TEST(SpringTest, DensitySetsTheStageCountsInDoublePrecision)
{
  struct Case
  {
    double density;
    int j, k;
  };
  const Case cases[] = {{0.29, 5, 28},  {0.57, 11, 56}, {0.58, 11, 57}, {0.35, 7, 35}, {0.0, 0, 0},
                        {1.0, 20, 100}, {0.5, 10, 50},  {1.5, 20, 100}, {-0.2, 0, 0},  {std::nan(""), 0, 0}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "density " << c.density);
    const Spring::StageCounts counts = Spring::CountStages(c.density);
    EXPECT_EQ(counts.shortStages, c.j);
    EXPECT_EQ(counts.longStages, c.k);

    // Only the counted stages receive a design; the first sits at 0 Hz, the last one step below the span.
    auto spring = std::make_unique<Spring>();
    spring->mDensity = c.density;
    spring->Update();
    if (c.j > 0)
    {
      ExpectSameDesign(spring->ShortBankStage(0), AllPassAt(0.0, 44100));
      ExpectSameDesign(spring->ShortBankStage(c.j - 1), AllPassAt((10000 - 4200.0) / c.j * (c.j - 1), 44100));
    }
    if (c.j < Spring::kShortBankSize)
    {
      ExpectSameDesign(spring->ShortBankStage(c.j), Dsp::Biquad{});
    }
    if (c.k > 0)
    {
      ExpectSameDesign(spring->LongBankStage(c.k - 1), AllPassAt((4200.0 - 100) / c.k * (c.k - 1), 44100));
    }
    if (c.k < Spring::kLongBankSize)
    {
      ExpectSameDesign(spring->LongBankStage(c.k), Dsp::Biquad{});
    }
    std::vector<double> block = Pluck(64);
    spring->Process(block.data(), static_cast<int>(block.size()));
  }
}

class SpringRunTest : public testing::Test
{
protected:
  void SetUp() override
  {
    for (auto& s : springs)
    {
      s = std::make_unique<Spring>();
      s->mSampleRate = 48000;
      s->mDensity = 0.8;
      s->Update();
    }
  }

  std::unique_ptr<Spring> springs[2];
};

TEST_F(SpringRunTest, OneCallOrTwoGiveTheSameOutput)
{
  const int n = 3000;
  std::vector<double> whole = Pluck(2 * n), split = whole;

  RandomSource::ThisThread().Seed(17);
  springs[0]->Process(whole.data(), 2 * n);
  RandomSource::ThisThread().Seed(17);
  springs[1]->Process(split.data(), n);
  springs[1]->Process(split.data() + n, 0);
  springs[1]->Process(split.data() + n, n);
  EXPECT_EQ(whole, split);
}

TEST_F(SpringRunTest, EmptyBlockChangesNothingAndDrawsNothing)
{
  RandomSource::ThisThread().Seed(3);
  springs[0]->Process(nullptr, 0);
  springs[0]->Process(nullptr, -4);
  RandomSource reference;
  reference.Seed(3);
  EXPECT_EQ(RandomSource::ThisThread().Next(), reference.Next());

  // With the same draws, a spring that saw the empty calls goes on exactly like one that did not.
  std::vector<double> a = Pluck(500), b = a;
  RandomSource::ThisThread().Seed(8);
  springs[0]->Process(a.data(), 500);
  RandomSource::ThisThread().Seed(8);
  springs[1]->Process(b.data(), 500);
  EXPECT_EQ(a, b);
}

TEST_F(SpringRunTest, DecayTakesEffectAtTheNextSampleWithoutRecalculation)
{
  // Line C has to return energy before the feedback factor can show. Without all-pass stages the long
  // loop reaches the output at once.
  for (auto& s : springs)
  {
    s->mDensity = 0.0;
    s->Update();
  }
  const int settle = 6000;
  std::vector<double> a = Pluck(settle), b = a;
  RandomSource::ThisThread().Seed(21);
  springs[0]->Process(a.data(), settle);
  RandomSource::ThisThread().Seed(21);
  springs[1]->Process(b.data(), settle);
  ASSERT_EQ(a, b);

  springs[1]->mDecay = 0.0;
  RandomSource::ThisThread().Seed(22);
  double x = 0.0;
  springs[0]->Process(&x, 1);
  RandomSource::ThisThread().Seed(22);
  double y = 0.0;
  springs[1]->Process(&y, 1);
  EXPECT_NE(x, y);
}

TEST_F(SpringRunTest, SilenceFromAZeroStateLeavesOnlyATinyResidue)
{
  RandomSource::ThisThread().Seed(1);
  std::vector<double> block(4096, 0.0);
  springs[0]->Process(block.data(), static_cast<int>(block.size()));
  double largest = 0.0;
  for (double y : block)
  {
    largest = std::max(largest, std::abs(y));
  }
  EXPECT_GT(largest, 0.0);
  EXPECT_LT(largest, 1e-20);
}

TEST_F(SpringRunTest, PluckRingsOnAndStaysBounded)
{
  RandomSource::ThisThread().Seed(4);
  std::vector<double> block = Pluck(48000);
  springs[0]->Process(block.data(), static_cast<int>(block.size()));
  double early = 0.0, late = 0.0;
  for (int i = 0; i < 48000; ++i)
  {
    ASSERT_TRUE(std::isfinite(block[i]));
    (i < 24000 ? early : late) = std::max(i < 24000 ? early : late, std::abs(block[i]));
  }
  EXPECT_GT(late, 1e-6); // the loops keep ringing after the pluck
  EXPECT_LT(early, 10.0);
}

TEST(SpringGuardTest, LowSampleRatesKeepEveryDelayInsideTheRingAndTheOutputFinite)
{
  // Below 13300 Hz the short bank and the brightness low-pass would sit at or above half the rate, and
  // line B's delay would be 0 ms.
  for (int fs : {1, 2000, 8000, 11025, 12000, 13300})
  {
    for (double brightness : {3000.0, 6000.0})
    {
      SCOPED_TRACE(testing::Message() << fs << " Hz, brightness " << brightness);
      auto spring = std::make_unique<Spring>();
      spring->mSampleRate = fs;
      spring->mBrightness = brightness;
      spring->mDensity = 1.0;
      spring->Update();
      std::vector<double> block = Pluck(24000);
      spring->Process(block.data(), static_cast<int>(block.size()));
      for (double y : block)
      {
        ASSERT_TRUE(std::isfinite(y));
        ASSERT_LT(std::abs(y), 100.0);
      }
      for (const SpringDelayLine* line :
           {&spring->LineA(), &spring->LineB(), &spring->LineC(), &spring->LineD()})
      {
        EXPECT_GE(line->DelaySamples(), 1.0);
        EXPECT_LE(line->DelaySamples(), line->Length() - 1.0);
      }
    }
  }
}

TEST(SpringSettlingTest, ConstantInputSettlesToItsExactLevelAndStaysThere)
{
  // At DC every all-pass stage and line passes its input and the 40 Hz high-pass stops the long loop,
  // so a constant c settles to 0.001 c / (1 + h) from line D. A stage with its poles at z = 1 would sum
  // the constant twice and its rounding would grow with the square of the running time. At 16 kHz the
  // spring's slowest transient is gone well within the run.
  constexpr int kRate = 16000;
  constexpr int kBlock = 4000;
  constexpr int kTotal = 1000000;
  constexpr double kOffset = 1.0;
  const auto signal = [](int t) { return 0.5 * std::sin(0.011 * t) * std::sin(0.0007 * t); };

  for (const bool withSignal : {false, true})
  {
    SCOPED_TRACE(withSignal ? "offset plus a signal" : "offset alone");
    // The spring is affine, so with the same modulation the response to offset plus signal, less the
    // response to the signal alone, is the offset's settled level too.
    std::unique_ptr<Spring> springs[2];
    RandomSource modulation[2];
    for (int s = 0; s < 2; ++s)
    {
      springs[s] = std::make_unique<Spring>();
      springs[s]->mSampleRate = kRate;
      springs[s]->mDensity = 1.0;
      springs[s]->Update();
      modulation[s].Seed(9);
    }
    const double settled = 0.001 * kOffset / 1.9;
    double worst = 0.0;
    std::vector<double> both(kBlock), alone(kBlock, 0.0);
    for (int start = 0; start < kTotal; start += kBlock)
    {
      for (int i = 0; i < kBlock; ++i)
      {
        alone[i] = withSignal ? signal(start + i) : 0.0;
        both[i] = kOffset + alone[i];
      }
      RandomSource::ThisThread() = modulation[0];
      springs[0]->Process(both.data(), kBlock);
      modulation[0] = RandomSource::ThisThread();
      if (withSignal)
      {
        RandomSource::ThisThread() = modulation[1];
        springs[1]->Process(alone.data(), kBlock);
        modulation[1] = RandomSource::ThisThread();
      }
      if (start >= kTotal - kRate)
      {
        for (int i = 0; i < kBlock; ++i)
        {
          worst = std::max(worst, std::abs(both[i] - alone[i] - settled));
        }
      }
    }
    EXPECT_LT(worst, 1e-12);
  }
}

TEST(SpringSettlingTest, OnlyStagesDesignedAtZeroHertzAreSkipped)
{
  struct Case
  {
    double brightness, density;
    Spring::StageRun shortRun, longRun;
  };
  const Case cases[] = {
      {4200, 1.0, {1, 20}, {1, 100}},
      {4200, 0.05, {1, 1}, {1, 5}},
      {4200, 0.0, {0, 0}, {0, 0}},
      // A spread of 0 puts every stage of the bank at 0 Hz.
      {100, 0.5, {1, 10}, {50, 50}},
      {10000, 0.5, {10, 10}, {1, 50}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "brightness " << c.brightness << ", density " << c.density);
    auto spring = std::make_unique<Spring>();
    spring->mBrightness = c.brightness;
    spring->mDensity = c.density;
    spring->Update();
    EXPECT_EQ(spring->ShortBankRun().first, c.shortRun.first);
    EXPECT_EQ(spring->ShortBankRun().end, c.shortRun.end);
    EXPECT_EQ(spring->LongBankRun().first, c.longRun.first);
    EXPECT_EQ(spring->LongBankRun().end, c.longRun.end);
  }
}

TEST(SpringGuardTest, ANonFiniteCallIsSilencedAndTheSpringStartsAgainFromSilence)
{
  struct Case
  {
    const char* name;
    double value;
    int at; // -1: every sample
    double density;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"NaN mid-block", std::nan(""), 100, 0.7},
      {"+Inf first", inf, 0, 0.7},
      {"-Inf last", -inf, 255, 0.7},
      {"huge values overflow inside", 1e308, -1, 0.7},
      {"NaN mid-block, no all-pass stages", std::nan(""), 100, 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Spring> springs[2];
    for (auto& s : springs)
    {
      s = std::make_unique<Spring>();
      s->mSampleRate = 48000;
      s->mDensity = c.density;
      s->Update();
    }
    Spring& hit = *springs[0];
    Spring& fresh = *springs[1];

    // Ring the spring first so that every ring, history and loop value holds something.
    std::vector<double> block = Pluck(24000);
    hit.Process(block.data(), static_cast<int>(block.size()));

    block.assign(256, 0.3);
    if (c.at >= 0)
    {
      block[static_cast<size_t>(c.at)] = c.value;
    }
    else
    {
      std::fill(block.begin(), block.end(), c.value);
    }
    hit.Process(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(block, std::vector<double>(256, 0.0));

    // From then on it is a spring that never sounded.
    std::vector<double> a = Pluck(30000), b = a;
    RandomSource::ThisThread().Seed(41);
    hit.Process(a.data(), static_cast<int>(a.size()));
    RandomSource::ThisThread().Seed(41);
    fresh.Process(b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(a, b);
    EXPECT_GT(std::abs(a[1000]), 1e-6);
  }
}

namespace
{
/** Uniform noise at -6 dBFS peak from a fixed seed, the same on every platform. */
class TestNoise
{
public:
  explicit TestNoise(unsigned seed) : mGen(seed) {}
  double Next() { return static_cast<double>(mGen()) / 4294967296.0 - 0.5; }

private:
  std::mt19937 mGen;
};

std::unique_ptr<Spring> SpringAt(int fs, double density = 0.8)
{
  auto spring = std::make_unique<Spring>();
  spring->mSampleRate = fs;
  spring->mDensity = density;
  spring->Update();
  return spring;
}

/** Every coefficient and history of every filter: what a recalculation may touch besides the lines. */
std::vector<double> FilterState(const Spring& s)
{
  std::vector<double> state;
  const auto add = [&](const Dsp::Biquad& f) {
    state.insert(state.end(), {f.b0(), f.b1(), f.b2(), f.a1(), f.a2(), f.w1(), f.w2()});
  };
  for (int i = 0; i < Spring::kShortBankSize; ++i)
  {
    add(s.ShortBankStage(i));
  }
  for (int i = 0; i < Spring::kLongBankSize; ++i)
  {
    add(s.LongBankStage(i));
  }
  add(s.Peak());
  add(s.LowPass());
  for (const OnePoleFilter* f : {&s.NoiseLowPass(), &s.NoiseHighPass(), &s.InputHighPass()})
  {
    state.insert(state.end(), {f->b0, f->b1, f->a1, f->x1, f->y1});
  }
  return state;
}
} // namespace

TEST(SpringRetuneTest, RecalculatingWithSteadySettingsChangesNoSample)
{
  auto once = SpringAt(48000);
  auto again = SpringAt(48000);
  std::vector<double> a = Pluck(20000), b = a;
  RandomSource::ThisThread().Seed(12);
  once->Process(a.data(), 20000);
  RandomSource::ThisThread().Seed(12);
  const int splits[] = {0, 7000, 7001, 13000, 20000};
  for (int k = 0; k + 1 < 5; ++k)
  {
    again->Update();
    again->Process(b.data() + splits[k], splits[k + 1] - splits[k]);
  }
  EXPECT_EQ(a, b);
}

TEST(SpringRetuneTest, TimeAloneMovesOnlyTheDelays)
{
  auto spring = SpringAt(48000);
  std::vector<double> block = Pluck(10000);
  spring->Process(block.data(), 10000);
  const std::vector<double> before = FilterState(*spring);
  spring->mTime = 91;
  spring->Update();
  EXPECT_EQ(FilterState(*spring), before);
  EXPECT_EQ(spring->LineC().DelayMs(), 91.0);
}

TEST(SpringRetuneTest, RetunedStagesKeepTheirEnergyAndReturningStagesStartFromSilence)
{
  auto spring = SpringAt(48000, 1.0);
  std::vector<double> block = Pluck(10000);
  spring->Process(block.data(), 10000);

  // 100 to 50 long stages: stage p moves from 4100 p / 100 Hz to 4100 p / 50 Hz.
  const auto energies = [&](int from, int to)
  {
    std::vector<double> e;
    for (int p = from; p < to; ++p)
    {
      const Dsp::Biquad& stage = spring->LongBankStage(p);
      e.push_back(SectionGramian(stage.a1(), stage.a2()).Energy(stage.w1(), stage.w2()));
    }
    return e;
  };
  const std::vector<double> before = energies(1, 50);
  spring->mDensity = 0.5;
  spring->Update();
  const std::vector<double> after = energies(1, 50);
  for (size_t i = 0; i < before.size(); ++i)
  {
    EXPECT_NEAR(after[i], before[i], 1e-9 * before[i]) << "stage " << i + 1;
  }

  spring->Process(block.data(), 1000);
  spring->mDensity = 1.0;
  spring->Update();
  for (int p = 50; p < 100; ++p)
  {
    EXPECT_EQ(spring->LongBankStage(p).w1(), 0.0);
    EXPECT_EQ(spring->LongBankStage(p).w2(), 0.0);
  }
}

class SpringJumpTest : public testing::TestWithParam<int>
{
};

TEST_P(SpringJumpTest, RandomJumpsOfEverySettingStayNearTheStaticResponse)
{
  // Noise at -6 dBFS peak in blocks of 32; at each jump every setting takes a new random value over its
  // whole range with probability 1/2. The bound is the static response's peak to the same noise at the
  // loudest settings (full decay and density, brightness 6000 Hz, resonance 300 Hz), plus 6 dB.
#ifdef VC_SANITIZED
  constexpr double kSeconds = 3;
#else
  constexpr double kSeconds = 8;
#endif
  constexpr int kBlock = 32;
  const int fs = GetParam();
  const auto samples = static_cast<long>(kSeconds * fs);

  double staticPeak = 0.0;
  {
    auto spring = SpringAt(fs, 1.0);
    spring->mBrightness = 6000;
    spring->mResonance = 300;
    spring->Update();
    TestNoise noise(1);
    double block[kBlock];
    for (long t = 0; t < 3L * fs; t += kBlock)
    {
      for (double& x : block)
      {
        x = noise.Next();
      }
      spring->Process(block, kBlock);
      for (double y : block)
      {
        staticPeak = std::max(staticPeak, std::abs(y));
      }
    }
  }
  const double bound = 2 * staticPeak;

  for (const long interval : {static_cast<long>(kBlock), fs / 100L, fs / 10L})
  {
    SCOPED_TRACE(testing::Message() << fs << " Hz, a jump every " << interval << " samples");
    auto spring = SpringAt(fs, 0.5);
    TestNoise noise(2);
    TestNoise dice(3);
    double peak = 0.0;
    double block[kBlock];
    long nextJump = interval;
    for (long t = 0; t < samples; t += kBlock)
    {
      if (t >= nextJump)
      {
        nextJump += interval;
        const auto maybe = [&](double& setting, double low, double high)
        {
          if (dice.Next() < 0)
          {
            setting = low + (high - low) * (dice.Next() + 0.5);
          }
        };
        maybe(spring->mTime, 24, 100);
        maybe(spring->mResonance, 50, 300);
        maybe(spring->mBrightness, 3000, 6000);
        maybe(spring->mDecay, 0, 1);
        maybe(spring->mDensity, 0, 1);
        spring->Update();
      }
      for (double& x : block)
      {
        x = noise.Next();
      }
      spring->Process(block, kBlock);
      bool silenced = true;
      for (double y : block)
      {
        ASSERT_TRUE(std::isfinite(y)) << "at sample " << t;
        peak = std::max(peak, std::abs(y));
        silenced = silenced && y == 0.0;
      }
      ASSERT_FALSE(silenced) << "the spring had to start again from silence at sample " << t;
    }
    EXPECT_LE(peak, bound) << "static peak " << staticPeak;
  }
}

// Below 13300 Hz the designs that would reach half the rate are held just below it.
INSTANTIATE_TEST_SUITE_P(Rates, SpringJumpTest,
                         testing::Values(8000, 11025, 13300, 22050, 44100, 48000, 96000, 192000));
