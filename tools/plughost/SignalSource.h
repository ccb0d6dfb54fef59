#pragma once

#include "WavFile.h"
#include "WavReader.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vchost
{
/** The input of a render, handed out block by block: an audio file read as the render goes, or the
 *  built-in test signal. After its end it gives silence (the tail). */
class SignalSource
{
public:
  /** An audio file; throws std::runtime_error naming it when it cannot be read. */
  explicit SignalSource(const std::string& path);
  /** The built-in test signal. */
  SignalSource(int sampleRate, int channels);

  int SampleRate() const noexcept;
  int Channels() const noexcept;
  /** The frames of the input, before any tail. */
  size_t Frames() const noexcept;
  /** Frames an audio file's header gives beyond those it holds. */
  size_t ShortBy() const noexcept { return mReader ? mReader->ShortBy() : 0; }

  /** The next `frames` frames, one buffer per channel (resized to hold them). */
  void Read(std::vector<std::vector<double>>& channels, size_t frames);

private:
  std::unique_ptr<WavReader> mReader;
  WavFile mSignal;
  size_t mPosition = 0;
};
} // namespace vchost
