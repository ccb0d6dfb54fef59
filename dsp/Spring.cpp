#include "dsp/Spring.h"

#include "dsp/AllPassChain.h"
#include "dsp/SectionGramian.h"
#include "dsp/SpringShortLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
std::atomic<bool> gPerSampleLoop{false};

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

/** Installs a first-order design. One that changes starts from a zero history; an unchanged one keeps
 *  its history, so recalculating with steady settings leaves the output as it was. */
void SetOnePole(OnePoleFilter& f, double b0, double b1, double a1) noexcept
{
  if (f.b0 != b0 || f.b1 != b1 || f.a1 != a1)
  {
    f = OnePoleFilter{b0, b1, a1, 0.0, 0.0};
  }
}

void SetHighPass(OnePoleFilter& f, double pole) noexcept
{
  SetOnePole(f, (1 + pole) * 0.5, (1 + pole) * -0.5, pole);
}

/** Gives a section a new design (the arguments of its setup). A section that did not run starts from
 *  silence; one whose denominator changed keeps the energy of its history (SectionGramian); one whose
 *  denominator is bit for bit the old one keeps its history as it is. Stages inside the loops that kept
 *  their raw history would come out of a retune holding many times its energy, which the loops keep. */
template <class Section, class... Design>
void Redesign(Section& section, bool wasRunning, Design... design) noexcept
{
  const double oldA1 = section.a1();
  const double oldA2 = section.a2();
  section.setup(design...);
  if (!wasRunning)
  {
    section.reset();
    return;
  }
  if (section.a1() == oldA1 && section.a2() == oldA2)
  {
    return;
  }
  const SectionGramian from(oldA1, oldA2);
  const SectionGramian to(section.a1(), section.a2());
  if (!from.Valid() || !to.Valid())
  {
    section.reset();
    return;
  }
  double w1 = section.w1();
  double w2 = section.w2();
  from.Carry(to, w1, w2);
  section.setHistory(w1, w2);
}

/** Designs the first count stages of a bank evenly from 0 Hz in steps of spread / count and answers which
 *  of them run. A stage designed at exactly 0 Hz has b = a, so it is the identity and is skipped: in
 *  direct form II its poles at z = 1 would integrate the input twice and its rounding would grow without
 *  bound. Only leading stages can sit at 0 Hz (all of them when the spread is 0). */
template <std::size_t Size>
Spring::StageRun TuneBank(std::array<Dsp::BiquadAllPass<1>, Size>& bank, Spring::StageRun was, int count,
                          double spread, double fs) noexcept
{
  Spring::StageRun run{0, count};
  const double stages = count;
  for (int i = 0; i < count; ++i)
  {
    Dsp::BiquadAllPass<1>& stage = bank[static_cast<std::size_t>(i)];
    const double normFreq = (spread / stages * i) / fs;
    if (normFreq == 0 && run.first == i)
    {
      stage.setup(Playable(normFreq), 0.7);
      run.first = i + 1;
      continue;
    }
    Redesign(stage, was.first <= i && i < was.end, Playable(normFreq), 0.7);
  }
  return run;
}

// The model's per-sample formulas, shared by the per-sample loop and the block engine so that both
// compute every value by the same operations.

/** The loops' feedback factor for a decay setting. */
double Feedback(double decay) noexcept
{
  return decay * 0.1 + 0.8;
}

/** The spring's output: the long bank's output through the resonance peak and the brightness low-pass,
 *  plus a little of the short loop. */
double Output(double longBankOut, double shortLoopOut, Dsp::Biquad& peak, Dsp::Biquad& lowPass) noexcept
{
  const double p = lowPass.step(peak.step(0.5 * longBankOut));
  return shortLoopOut * 0.001 + p;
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
  SetOnePole(mNoiseLowPass, 1 - e1, 0.0, e1);
  SetHighPass(mNoiseHighPass, PoleFor(4 * mResonance, fs));
  SetHighPass(mInputHighPass, PoleFor(40, fs));

  // Not in a loop, but a low section that kept its raw history would click at every change.
  Redesign(mPeak, true, Playable(mResonance / fs), 9.0, 1.3);
  Redesign(mLowPass, true, Playable(b / fs), 0.7);

  const StageCounts counts = CountStages(mDensity);
  mShortRun = TuneBank(mShortBank, mShortRun, counts.shortStages, 10000 - b, fs);
  mLongRun = TuneBank(mLongBank, mLongRun, counts.longStages, b - 100, fs);
}

// The block engine. The loops close only through lines C and D, whose delays are long: once the noise
// of a block is drawn, the outputs of C and D for a sub-block read only inputs written before it, so
// each stage can run over the whole sub-block in turn (the banks as SIMD wavefronts) instead of every
// stage once per sample. Every value is computed by the same operations, in the same order, as in
// ProcessPlain; only independent work is reordered.
void Spring::Process(double* buffer, int n) noexcept
{
  if (RunsInBlocks())
  {
    ProcessBlocks(buffer, n);
  }
  else
  {
    // Before the first recalculation the lines saturate and draw noise of their own.
    ProcessPlain(buffer, n);
  }
}

bool Spring::RunsInBlocks() const noexcept
{
  const bool plainLines = mDelayA.IsPlain() && mDelayB.IsPlain() && mDelayC.IsPlain() && mDelayD.IsPlain();
  return plainLines && !gPerSampleLoop.load(std::memory_order_relaxed);
}

void Spring::ForcePerSampleLoop(bool on) noexcept
{
  gPerSampleLoop.store(on, std::memory_order_relaxed);
}

[[gnu::always_inline]] inline double Spring::NoiseStep(int draw, OnePoleFilter& lowPass,
                                                       OnePoleFilter& highPass) noexcept
{
  const double w = lowPass.Step(SpringModulation::Scale(draw));
  return highPass.Step(w + 1e-23);
}

void Spring::ProcessPlain(double* buffer, int n) noexcept
{
  if (n <= 0)
  {
    return;
  }
  RandomSource& random = RandomSource::ThisThread();
  for (int i = 0; i < n; ++i)
  {
    // The spring's draw comes first in every sample, before any line draws its own.
    const double c = NoiseStep(random.Next(), mNoiseLowPass, mNoiseHighPass);
    buffer[i] = SampleStep(buffer[i], c);
  }
  GuardAgainstNonFinite(buffer, n);
}

double Spring::SampleStep(double x, double c) noexcept
{
  const double h = Feedback(mDecay);
  double m = mInputHighPass.Step(SpringShortLoop::LongLoopInput(x, h, mShortBankOut, mLongLoopOut));
  const double v = SpringShortLoop::ShortLoopInput(x, h, mShortLoopOut);

  for (int s = mLongRun.first; s < mLongRun.end; ++s)
  {
    mLongBank[s].process(1, &m);
  }
  const double longBankOut = m;

  mDelayA.Modulate(c);
  mDelayA.Process(&m, 1);
  mDelayB.Modulate(c);
  mDelayB.Process(&m, 1);
  mDelayC.Modulate(c);
  mDelayC.Process(&m, 1);
  mLongLoopOut = m;

  mShortBankOut = v;
  for (int s = mShortRun.first; s < mShortRun.end; ++s)
  {
    mShortBank[s].process(1, &mShortBankOut);
  }

  mShortLoopOut = mShortBankOut;
  mDelayD.Process(&mShortLoopOut, 1);

  return Output(longBankOut, mShortLoopOut, mPeak, mLowPass);
}

void Spring::ProcessBlocks(double* buffer, int n) noexcept
{
  if (n <= 0)
  {
    return;
  }
  RandomSource& random = RandomSource::ThisThread();
  double* const c = mScratch.get();
  for (int done = 0; done < n;)
  {
    // Draw the block's noise ahead, in sample order; exactly one draw per sample of this call. Its
    // range bounds line C's delays (a NaN spoils the bound).
    const int size = std::min(n - done, kBlockSize);
    const SpringModulation::Range range = mModulation.Generate(
        random, mNoiseLowPass, mNoiseHighPass, {mDelayA.Take(), mDelayB.Take(), mDelayC.Take()}, c, size);
    const double cLow = range.low, cHigh = range.high;
    double* const x = buffer + done;
    for (int at = 0; at < size;)
    {
      const int length = std::min(mDelayC.ReadableAhead(c + at, size - at, cLow, cHigh),
                                  mDelayD.ReadableAhead(nullptr, size - at));
      if (length == 0)
      {
        // A loop delay of a sample or two (only outside the plug-in's ranges): one sample as the plain loop.
        x[at] = SampleStep(x[at], c[at]);
        ++at;
        continue;
      }
      RunSubBlock(x + at, c, at, length, range);
      at += length;
    }
    done += size;
  }
  GuardAgainstNonFinite(buffer, n);
}

void Spring::RunSubBlock(double* x, const double* block, int at, int n,
                         const SpringModulation::Range& range) noexcept
{
  const double* const c = block + at;
  double* const longLoop = mScratch.get() + kSpan;
  double* const shortLoop = longLoop + kSpan;
  double* const shortBank = shortLoop + kSpan;
  double* const m = shortBank + kSpan;
  double* const windowA = m + kSpan;
  double* const windowB = windowA + kWindowSize;
  double* const windowC = windowB + kWindowSize;
  double* const windowD = windowC + kWindowSize;
  const double h = Feedback(mDecay);

  // Working copies keep every running value in registers: stores into buffers and rings could alias
  // members. Independent recursions share a loop so that the processor overlaps them.
  SpringDelayLine::Cursor lineA = mDelayA.Take();
  SpringDelayLine::Cursor lineB = mDelayB.Take();
  SpringDelayLine::Cursor lineC = mDelayC.Take();
  SpringDelayLine::Cursor lineD = mDelayD.Take();

  // Each line's ring is read through a window unrolled over the sub-block, so the loops need no wrapping;
  // line A's inputs are written ahead, which holds while no read reaches the entries they overwrite.
  const int* const low = range.kLow;
  const int* const high = range.kHigh;
  const auto fits = [&](int l) { return n + high[l] - low[l] + 1 <= kWindowSize; };
  if (!(fits(0) && fits(2) && high[1] + n <= kWindowSize && high[0] <= lineA.length - n))
  {
    // Delays spread beyond the windows (only far outside the plug-in's ranges): sample by sample.
    for (int i = 0; i < n; ++i)
    {
      x[i] = SampleStep(x[i], c[i]);
    }
    return;
  }
  // The taps worked out with the modulation (line A's first).
  const double* const f = mModulation.F() + at;
  const std::int32_t* const k = mModulation.K() + at;
  constexpr int kB = SpringModulation::kCapacity, kC = 2 * SpringModulation::kCapacity;
  Dsp::BiquadPeak<1> peak = mPeak;
  Dsp::BiquadLowPass<1> lowPass = mLowPass;

  // Lines C and D read ahead (their inputs are older than the sub-block), the short loop, the long
  // loop's input. Entry i holds the value after sample i - 1; entry 0 the one the previous block left.
  longLoop[0] = mLongLoopOut;
  shortLoop[0] = mShortLoopOut;
  shortBank[0] = mShortBankOut;
  const int kD = static_cast<int>(lineD.delay);
  SpringShortLoop::Block shortLoopBlock{x,
                                        n,
                                        h,
                                        lineC.Window(low[2], high[2], n, windowC),
                                        high[2] + 1,
                                        k + kC,
                                        f + kC,
                                        lineC.last,
                                        lineD.Window(kD, kD, n, windowD) + 1, // entry i for sample i
                                        SpringDelayLine::Factor(kD, lineD.delay),
                                        lineD.last,
                                        longLoop,
                                        shortLoop,
                                        shortBank,
                                        mShortBank.data() + mShortRun.first,
                                        mShortRun.end - mShortRun.first,
                                        mInputHighPass,
                                        m};
  SpringShortLoop::Run(shortLoopBlock);
  lineC.last = shortLoopBlock.lastC;
  lineD.last = shortLoopBlock.lastD;
  const OnePoleFilter inputHighPass = shortLoopBlock.inputHighPass;
  // Line D's inputs (its reads for the sub-block are done).
  lineD.WriteBlock(shortBank + 1, n);

  AllPassChain::Process(mLongBank.data() + mLongRun.first, mLongRun.end - mLongRun.first, m, n);

  // The output branch's recursions; lines A and B in series, into line C. Line B's inputs are made here:
  // its window holds its last entries, then the block's inputs as they come. Of the low-pass only the
  // state runs here (as in Biquad::step); its output and the mix run after, over the whole sub-block.
  const double longLoopOut = longLoop[n];
  double* const lowPassW = longLoop; // from two entries back
  double w1 = lowPass.w1(), w2 = lowPass.w2();
  lowPassW[0] = w2;
  lowPassW[1] = w1;
  const double a1 = lowPass.a1(), a2 = lowPass.a2();
  const SpringDelayLine::Cursor beforeA = lineA;
  lineA.WriteBlock(m, n);
  const double* const entriesA = beforeA.Window(low[0], high[0], n, windowA);
  const int zeroA = high[0] + 1;
  const int zeroB = high[1] + 1;
  lineB.CopyLast(zeroB - 1, windowB);
  double* const inputB = windowB + zeroB - 1;
  double* const inputC = windowC; // line C's reads for the sub-block are done
  double a = lineA.last, b = lineB.last;
  for (int i = 0; i < n; ++i)
  {
    const double w = peak.step(0.5 * m[i]) + Dsp::Biquad::kStateOffset - a1 * w1 - a2 * w2;
    lowPassW[i + 2] = w;
    w2 = w1;
    w1 = w;
    const int backOfA = zeroA + i - k[i];
    a = SpringDelayLine::Cursor::Interpolate(f[i], entriesA[backOfA], entriesA[backOfA - 1], a);
    inputB[i] = a;
    const int backOfB = zeroB + i - k[kB + i];
    b = SpringDelayLine::Cursor::Interpolate(f[kB + i], windowB[backOfB], windowB[backOfB - 1], b);
    inputC[i] = b;
  }
  lineA.last = a;
  lineB.last = b;
  lowPass.setHistory(w1, w2);
  const double b0 = lowPass.b0(), b1 = lowPass.b1(), b2 = lowPass.b2();
  for (int i = 0; i < n; ++i)
  {
    x[i] = shortLoop[i + 1] * 0.001 + (b0 * lowPassW[i + 2] + b1 * lowPassW[i + 1] + b2 * lowPassW[i]);
  }
  lineB.WriteBlock(inputB, n);
  lineC.WriteBlock(inputC, n);
  // The lines keep the last sample's delay, as modulating every sample leaves it.
  lineA.Modulate(c[n - 1]);
  lineB.Modulate(c[n - 1]);
  lineC.Modulate(c[n - 1]);

  mDelayA.Keep(lineA);
  mDelayB.Keep(lineB);
  mDelayC.Keep(lineC);
  mDelayD.Keep(lineD);
  mInputHighPass = inputHighPass;
  mPeak = peak;
  mLowPass = lowPass;
  mLongLoopOut = longLoopOut;
  mShortLoopOut = shortLoop[n];
  mShortBankOut = shortBank[n];
}

void Spring::GuardAgainstNonFinite(double* buffer, int n) noexcept
{
  if (LeftNonFinite(buffer[n - 1]))
  {
    Silence();
    std::fill_n(buffer, n, 0.0);
  }
}

bool Spring::LeftNonFinite(double lastOutput) const noexcept
{
  // A sum or product with an Inf or NaN operand is never finite, and every filter, interpolator and loop
  // value is fed back into itself, so a carried value that turns non-finite stays so, and so does all
  // that reads it. By the end of the call it shows in one of these: the last output (input high-pass,
  // long bank, peak, low-pass, line D; an earlier non-finite output stays in the latter three), the short
  // bank's output (short bank, and the only input of line D's ring), or the outputs of lines A, B and C
  // (each ring receives only the output of the stage before it). The noise filters see bounded noise.
  return !(std::isfinite(lastOutput) && std::isfinite(mLongLoopOut) && std::isfinite(mShortLoopOut) &&
           std::isfinite(mShortBankOut) && std::isfinite(mDelayA.LastOutput()) &&
           std::isfinite(mDelayB.LastOutput()));
}

void Spring::Silence() noexcept
{
  mLongLoopOut = mShortLoopOut = mShortBankOut = 0;
  for (auto& stage : mShortBank)
  {
    stage.reset();
  }
  for (auto& stage : mLongBank)
  {
    stage.reset();
  }
  mPeak.reset();
  mLowPass.reset();
  for (SpringDelayLine* line : {&mDelayA, &mDelayB, &mDelayC, &mDelayD})
  {
    line->Clear();
  }
  for (OnePoleFilter* f : {&mNoiseLowPass, &mNoiseHighPass, &mInputHighPass})
  {
    f->x1 = f->y1 = 0;
  }
}
