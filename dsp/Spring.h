#pragma once

#include "dsp/OnePoleFilter.h"
#include "dsp/RandomSource.h"
#include "dsp/SpringDelayLine.h"
#include "dsp/SpringModulation.h"
#include "platform/filters/BiquadAllPass.h"
#include "platform/filters/BiquadLowPass.h"
#include "platform/filters/BiquadPeak.h"

#include <array>
#include <atomic>
#include <memory>

/** One simulated spring: two feedback loops of all-pass banks and modulated delay lines, and an output
 *  branch through a resonance peak and a brightness low-pass. The owner writes the public settings and
 *  calls Update() after any of them but mDecay, and before the first Process(). Update() and Process()
 *  must never overlap on one spring. */
class Spring
{
public:
  static constexpr int kShortBankSize = 20;
  static constexpr int kLongBankSize = 100;

  /** Active all-pass stages for a density. */
  struct StageCounts
  {
    int shortStages;
    int longStages;
  };

  /** Builds the spring whole (four rings) or throws std::bad_alloc. Does not recalculate. Host thread. */
  Spring() = default;
  Spring(const Spring&) = delete;
  Spring& operator=(const Spring&) = delete;

  /** Recalculates every line and filter from the settings, at once; allocates nothing. A retuned section
   *  keeps the energy of its history, a returning bank stage starts silent, and whatever keeps its design
   *  keeps its history, so steady settings leave the output unchanged. Whichever thread owns the spring
   *  while it is not processing (the audio thread included). */
  void Update() noexcept;

  /** Runs n samples through the spring in place; one random draw per sample. Once the spring has been
   *  recalculated it runs over blocks (see Spring.cpp), with exactly the samples of ProcessPlain. A call
   *  that leaves anything non-finite behind starts the spring again from silence. Audio thread. */
  void Process(double* buffer, int n) noexcept;

  /** The same, one sample at a time through the whole model: the straightforward loop that the block
   *  engine must match bit for bit (non-finite guard included). Audio thread. */
  void ProcessPlain(double* buffer, int n) noexcept;

  /** Makes Process use the per-sample loop in every spring of the process (false: blocks again), so
   *  benchmarks and tests can measure and compare the whole plug-in both ways. Any thread. */
  static void ForcePerSampleLoop(bool on) noexcept;

  /** Whether Process runs over blocks now: once recalculated (the lines' options are off) and unless
   *  forced to the per-sample loop. */
  bool RunsInBlocks() const noexcept;

  /** Stage counts floor(20 d) and floor(100 d), held within the bank sizes (NaN gives none). */
  static StageCounts CountStages(double density) noexcept;

  /** The stages of a bank that Process runs: [first, end). The counted stages designed at exactly 0 Hz
   *  lead the bank and are the identity, so they are skipped: first is 1 for every bank with stages in
   *  the working ranges. */
  struct StageRun
  {
    int first = 0;
    int end = 0;
  };

  StageRun ShortBankRun() const noexcept { return mShortRun; }
  StageRun LongBankRun() const noexcept { return mLongRun; }

  const SpringDelayLine& LineA() const noexcept { return mDelayA; }
  const SpringDelayLine& LineB() const noexcept { return mDelayB; }
  const SpringDelayLine& LineC() const noexcept { return mDelayC; }
  const SpringDelayLine& LineD() const noexcept { return mDelayD; }
  const Dsp::Biquad& ShortBankStage(int i) const noexcept { return mShortBank[i]; }
  const Dsp::Biquad& LongBankStage(int i) const noexcept { return mLongBank[i]; }
  const Dsp::Biquad& Peak() const noexcept { return mPeak; }
  const Dsp::Biquad& LowPass() const noexcept { return mLowPass; }
  const OnePoleFilter& NoiseLowPass() const noexcept { return mNoiseLowPass; }
  const OnePoleFilter& NoiseHighPass() const noexcept { return mNoiseHighPass; }
  const OnePoleFilter& InputHighPass() const noexcept { return mInputHighPass; }

  // Settings, written by the owner.
  double mBrightness = 4200; // Hz
  double mDecay = 1.0;       // 0..1, no Update needed: a write between calls counts from the next sample

private:
  double mLongLoopOut = 0;
  double mShortLoopOut = 0;
  double mShortBankOut = 0;

public:
  double mTime = 56;       // ms
  double mResonance = 180; // Hz
  double mDensity = 0.5;   // 0..1

private:
  std::array<Dsp::BiquadAllPass<1>, kShortBankSize> mShortBank;
  std::array<Dsp::BiquadAllPass<1>, kLongBankSize> mLongBank;
  Dsp::BiquadPeak<1> mPeak;
  Dsp::BiquadLowPass<1> mLowPass;
  StageRun mShortRun;
  StageRun mLongRun;
  SpringDelayLine mDelayA;
  SpringDelayLine mDelayB;
  SpringDelayLine mDelayC;
  SpringDelayLine mDelayD;
  OnePoleFilter mNoiseLowPass;
  OnePoleFilter mNoiseHighPass;
  OnePoleFilter mInputHighPass;

public:
  int mSampleRate = 44100; // Hz

private:
  /** True when anything the call computed or carries to the next call is non-finite, judged from the
   *  call's last output and the loop values (see Spring.cpp for why they suffice). */
  bool LeftNonFinite(double lastOutput) const noexcept;

  /** Clears every history, ring and loop value; coefficients and delays stay. */
  void Silence() noexcept;

  /** After a call: when LeftNonFinite, silences the spring and zeroes the call's output. */
  void GuardAgainstNonFinite(double* buffer, int n) noexcept;

  /** Samples per block of noise taken ahead; the loops may split a block further. */
  static constexpr int kBlockSize = SpringModulation::kCapacity;

  /** Noise and modulation from one random draw, steps that depend on nothing else: returns c. */
  static double NoiseStep(int draw, OnePoleFilter& lowPass, OnePoleFilter& highPass) noexcept;

  /** Everything else for one sample, given its modulation c. */
  double SampleStep(double x, double c) noexcept;

  void ProcessBlocks(double* buffer, int n) noexcept;

  /** One sub-block short enough that neither loop closes inside it: samples [at, at + n) of the block
   *  whose modulation is c and spans `range`. */
  void RunSubBlock(double* buffer, const double* c, int at, int n,
                   const SpringModulation::Range& range) noexcept;

  /** Room for a line's entries over a sub-block whose delays spread over up to kBlockSize samples. */
  static constexpr int kWindowSize = 2 * kBlockSize + 2;

  // Block scratch, sized once at construction: noise, the outputs of lines C and D and the short bank's
  // (each with the previous block's last value in front; line C's then holds the low-pass's states
  // after two of its history), the long loop's signal, and the lines' entries unrolled (A, B, C, D).
  static constexpr int kSpan = kBlockSize + 2;
  static constexpr int kScratchSize = 5 * kSpan + 4 * kWindowSize;
  std::unique_ptr<double[]> mScratch = std::make_unique<double[]>(kScratchSize);
  // A block's modulation and where lines A, B and C read.
  SpringModulation mModulation;
};
