#include "dsp/Spring.h"

#include <cmath>

namespace
{
constexpr double kE = 2.718281828459045;
constexpr double kTwoPi = 6.283185307179586;

/** e^(-2 pi q), with q = num / den formed in single precision. */
double PoleFor(double num, double den) noexcept
{
  const double q = static_cast<float>(num) / static_cast<float>(den);
  return std::pow(kE, -kTwoPi * q);
}

/** Cookbook sections at or above half the rate are unstable; they are only asked for at sample rates of
 *  13300 Hz and below (short bank, brightness low-pass), where such a design is moved just below. */
double Playable(double normFreq) noexcept
{
  return normFreq < 0.5 ? normFreq : 0.49;
}

void SetHighPass(OnePoleFilter& f, double pole) noexcept
{
  f = OnePoleFilter{(1 + pole) * 0.5, (1 + pole) * -0.5, pole, 0.0, 0.0};
}

void Retune(SpringDelayLine& line, int fs, double ms) noexcept
{
  line.SetSampleRate(fs);
  line.mSaturate = false;
  line.mNoise = false;
  line.SetDelay(ms);
  line.mModDepth = 0.002;
}
} // namespace

Spring::StageCounts Spring::CountStages(double density) noexcept
{
  // In double, as the bank spreads are: 0.29 gives 5 and 28.
  const auto clamp = [](double stages, int size)
  {
    if (!(stages >= 0.0))
    {
      return 0;
    }
    return stages > size ? size : static_cast<int>(stages);
  };
  return {clamp(std::floor(20 * density), kShortBankSize), clamp(std::floor(100 * density), kLongBankSize)};
}

void Spring::Update() noexcept
{
  const double fs = mSampleRate;
  const double b = mBrightness;

  Retune(mDelayA, mSampleRate, mTime / 5);
  const double r = std::round(fs / (2 * b)); // half a brightness period in samples
  Retune(mDelayB, mSampleRate, r / fs * 1000);
  Retune(mDelayC, mSampleRate, mTime);
  Retune(mDelayD, mSampleRate, mTime / 2.3);

  const double e1 = PoleFor(b, fs);
  mNoiseLowPass = OnePoleFilter{1 - e1, 0.0, e1, 0.0, 0.0};
  SetHighPass(mNoiseHighPass, PoleFor(4 * mResonance, fs));
  SetHighPass(mInputHighPass, PoleFor(40, fs));

  mPeak.setup(Playable(mResonance / fs), 9, 1.3);
  mLowPass.setup(Playable(b / fs), 0.7);

  const StageCounts counts = CountStages(mDensity);
  const double j = counts.shortStages;
  for (int m = 0; m < counts.shortStages; ++m)
  {
    mShortBank[m].setup(Playable(((10000 - b) / j * m) / fs), 0.7);
  }
  const double k = counts.longStages;
  for (int p = 0; p < counts.longStages; ++p)
  {
    mLongBank[p].setup(Playable(((b - 100) / k * p) / fs), 0.7);
  }
}

void Spring::Process(double* buffer, int n) noexcept
{
  if (n <= 0)
  {
    return;
  }
  const StageCounts counts = CountStages(mDensity);
  RandomSource& random = RandomSource::ThisThread();
  const float halfRange = static_cast<float>(RandomSource::kMax / 2);

  for (int i = 0; i < n; ++i)
  {
    const double x = buffer[i];
    const double h = mDecay * 0.1 + 0.8;
    const double l = (0.1 * mShortBankOut + (x - h * mLongLoopOut)) + 1e-23;
    double m = mInputHighPass.Step(l);
    const double v = x - h * mShortLoopOut;

    for (int s = 0; s < counts.longStages; ++s)
    {
      mLongBank[s].process(1, &m);
    }

    double p = 0.5 * m;
    mPeak.process(1, &p);
    mLowPass.process(1, &p);

    const float u = static_cast<float>(random.Next()) / halfRange;
    const double g = static_cast<double>(u) - 1 + 1e-23;
    const double w = mNoiseLowPass.Step(g);
    const double c = mNoiseHighPass.Step(w + 1e-23);

    mDelayA.Modulate(c);
    mDelayA.Process(&m, 1);
    mDelayB.Modulate(c);
    mDelayB.Process(&m, 1);
    mDelayC.Modulate(c);
    mDelayC.Process(&m, 1);
    mLongLoopOut = m;

    mShortBankOut = v;
    for (int s = 0; s < counts.shortStages; ++s)
    {
      mShortBank[s].process(1, &mShortBankOut);
    }

    mShortLoopOut = mShortBankOut;
    mDelayD.Process(&mShortLoopOut, 1);

    buffer[i] = mShortLoopOut * 0.001 + p;
  }
}
