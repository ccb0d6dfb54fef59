/*
 * Feeds audio either from a WAV file or from the generated test signal, chosen by which
 * constructor ran. When the reader is set, all calls pass to it; otherwise they read the held
 * signal. Read moves forward block by block and pads past the end with zeros.
 */
#include "SignalSource.h"

#include "TestSignal.h"

#include <algorithm>

namespace vchost
{
SignalSource::SignalSource(const std::string& path) : mReader(std::make_unique<WavReader>(path)) {}

SignalSource::SignalSource(int sampleRate, int channels) : mSignal(TestSignal::Make(sampleRate, channels)) {}

int SignalSource::SampleRate() const noexcept
{
  return mReader ? mReader->SampleRate() : mSignal.sampleRate;
}

int SignalSource::Channels() const noexcept
{
  return mReader ? mReader->Channels() : static_cast<int>(mSignal.channels.size());
}

size_t SignalSource::Frames() const noexcept
{
  return mReader ? mReader->Frames() : mSignal.Frames();
}

void SignalSource::Read(std::vector<std::vector<double>>& channels, size_t frames)
{
  // The outer vector always gets one entry per channel, whichever source is used.
  channels.resize(static_cast<size_t>(Channels()));
  if (mReader)
  {
    mReader->Read(channels, frames);
    return;
  }
  // Once the position passes the end, from stays at the end and n is 0. For example, with 1000
  // frames, position 900 and a request of 256, it copies 100 frames and fills 156 zeros.
  const size_t from = std::min(mPosition, mSignal.Frames());
  const size_t n = std::min(frames, mSignal.Frames() - from);
  for (size_t c = 0; c < channels.size(); ++c)
  {
    std::vector<double>& out = channels[c];
    // The buffers grow but never shrink, so each holds at least frames samples.
    out.resize(std::max(out.size(), frames));
    const auto begin = mSignal.channels[c].begin() + static_cast<std::ptrdiff_t>(from);
    std::copy(begin, begin + static_cast<std::ptrdiff_t>(n), out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.begin() + static_cast<std::ptrdiff_t>(frames),
              0.0);
  }
  // The position moves forward by the frames asked for, not by n, so later reads stay past the
  // end.
  mPosition += frames;
}
} // namespace vchost
