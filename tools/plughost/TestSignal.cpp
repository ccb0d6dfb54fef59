/*
 * Builds the deterministic test input. A mono buffer gets four decaying plucks of three harmonics
 * each and a one-sample click, and that buffer is copied into every channel of the returned
 * WavFile.
 */
#include "TestSignal.h"

#include <cmath>
#include <numbers>

namespace vchost
{
WavFile TestSignal::Make(int sampleRate, int channels, double seconds)
{
  WavFile w;
  w.sampleRate = sampleRate;
  const auto frames = static_cast<size_t>(seconds * sampleRate);
  std::vector<double> mono(frames, 0.0);
  struct Pluck
  {
    double start;
    double freq;
    double gain;
  };
  const Pluck plucks[] = {{0.10, 196.0, 0.5}, {0.70, 293.66, 0.45}, {1.30, 392.0, 0.4}, {1.90, 130.81, 0.5}};
  for (const Pluck& p : plucks)
  {
    const auto at = static_cast<size_t>(p.start * sampleRate);
    // Each pluck lasts at most one second of samples and stops at the buffer's end; at 48000 Hz
    // the first pluck starts at frame 4800.
    for (size_t i = 0; at + i < frames && i < static_cast<size_t>(sampleRate); ++i)
    {
      const double t = static_cast<double>(i) / sampleRate;
      // The attack ramp reaches 1 after 0.5 ms (24 samples at 48 kHz), and the exponential decay
      // takes over from there.
      const double env = std::exp(-t * 6.0) * std::min(1.0, t * 2000.0);
      const double tone = std::sin(2.0 * std::numbers::pi * p.freq * t) +
                          0.35 * std::sin(4.0 * std::numbers::pi * p.freq * t) +
                          0.15 * std::sin(6.0 * std::numbers::pi * p.freq * t);
      // The harmonic amplitudes sum to 1 + 0.35 + 0.15 = 1.5, so dividing by 1.5 keeps the tone
      // within ±1 before the gain; overlapping plucks add.
      mono[at + i] += p.gain * env * tone / 1.5;
    }
  }
  const auto click = static_cast<size_t>(3.0 * sampleRate);
  if (click < frames)
    mono[click] = 0.9;
  w.channels.assign(static_cast<size_t>(channels), mono);
  return w;
}
} // namespace vchost
