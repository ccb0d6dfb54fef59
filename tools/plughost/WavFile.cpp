#include "WavFile.h"

#include <memory>
#include <sndfile.h>
#include <stdexcept>

namespace vchost
{
namespace
{
struct SndfileCloser
{
  void operator()(SNDFILE* f) const noexcept { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;
} // namespace

WavFile WavFile::Read(const std::string& path)
{
  SF_INFO info{};
  SndfilePtr f(sf_open(path.c_str(), SFM_READ, &info));
  if (!f)
    throw std::runtime_error("cannot read audio file " + path + ": " + sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1)
    throw std::runtime_error("cannot read audio file " + path + ": no channels");
  WavFile w;
  w.sampleRate = info.samplerate;
  w.channels.assign(static_cast<size_t>(info.channels), {});
  std::vector<double> block(4096 * static_cast<size_t>(info.channels));
  for (;;)
  {
    const sf_count_t got = sf_readf_double(f.get(), block.data(), 4096);
    if (got <= 0)
      break;
    for (sf_count_t i = 0; i < got; ++i)
      for (int c = 0; c < info.channels; ++c)
        w.channels[static_cast<size_t>(c)].push_back(block[static_cast<size_t>(i * info.channels + c)]);
  }
  return w;
}

void WavFile::Write(const std::string& path) const
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = static_cast<int>(channels.size());
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SndfilePtr f(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!f)
    throw std::runtime_error("cannot write audio file " + path + ": " + sf_strerror(nullptr));
  std::vector<double> interleaved(Frames() * channels.size());
  for (size_t i = 0; i < Frames(); ++i)
    for (size_t c = 0; c < channels.size(); ++c)
      interleaved[i * channels.size() + c] = channels[c][i];
  if (sf_writef_double(f.get(), interleaved.data(), static_cast<sf_count_t>(Frames())) !=
      static_cast<sf_count_t>(Frames()))
    throw std::runtime_error("cannot write audio file " + path + ": " + sf_strerror(f.get()));
}
} // namespace vchost
