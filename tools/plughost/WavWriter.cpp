#include "WavWriter.h"

#include <cerrno>
#include <cstring>
#include <sndfile.h>
#include <stdexcept>
#include <sys/stat.h>

namespace vchost
{
namespace
{
/** The system's reason for a failed call when it gave one ("File too large"), else libsndfile's. */
std::string Reason(SNDFILE* sound)
{
  const int err = errno;
  return err != 0 ? std::strerror(err) : sf_strerror(sound);
}
} // namespace

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels)
    : mPath(path), mFile(path), mChannels(channels)
{
  if (!mFile.Open())
    throw std::runtime_error(mFile.Error());
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  // The descriptor stays the writer's: it syncs and closes it when it commits.
  errno = 0;
  mSound = sf_open_fd(::fileno(mFile.File()), SFM_WRITE, &info, SF_FALSE);
  if (!mSound)
    Fail(Reason(nullptr));
  // The peak chunk carries the time of writing: without it the same render gives the same file, byte for
  // byte.
  sf_command(mSound, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

WavWriter::~WavWriter()
{
  CloseSound();
}

void WavWriter::CloseSound() noexcept
{
  if (mSound)
    sf_close(mSound);
  mSound = nullptr;
}

void WavWriter::Fail(const std::string& why)
{
  CloseSound();
  mFile.Discard();
  throw std::runtime_error("cannot write " + mPath + ": " + why);
}

template <class T>
void WavWriter::WritePlanar(const T* const* channels, size_t frames)
{
  if (!mSound)
    throw std::logic_error("the audio file is not open");
  mInterleaved.resize(frames * static_cast<size_t>(mChannels));
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < static_cast<size_t>(mChannels); ++c)
      mInterleaved[i * static_cast<size_t>(mChannels) + c] = static_cast<double>(channels[c][i]);
  errno = 0;
  if (sf_writef_double(mSound, mInterleaved.data(), static_cast<sf_count_t>(frames)) !=
      static_cast<sf_count_t>(frames))
    Fail(Reason(mSound));
  mFrames += frames;
}

void WavWriter::Write(const float* const* channels, size_t frames)
{
  WritePlanar(channels, frames);
}

void WavWriter::Write(const double* const* channels, size_t frames)
{
  WritePlanar(channels, frames);
}

void WavWriter::Commit()
{
  if (!mSound)
    throw std::logic_error("the audio file is not open");
  const int closed = sf_close(mSound);
  mSound = nullptr;
  if (closed != 0)
    Fail(sf_error_number(closed));
  // The header is rewritten at close: make sure it and every sample reached the file.
  struct stat st
  {
  };
  const auto data = static_cast<off_t>(mFrames * static_cast<size_t>(mChannels) * sizeof(float));
  if (::fstat(::fileno(mFile.File()), &st) != 0 || st.st_size < data)
    Fail("the file was cut short");
  if (!mFile.Commit())
    throw std::runtime_error(mFile.Error());
}
} // namespace vchost
