/*
 * Opens an audio file with libsndfile and records its rate, channels and frame count. It compares
 * that count with the frames declared by the data chunk to learn how many are missing. Read then
 * deinterleaves blocks into per-channel vectors and pads them with zeros.
 */
#include "WavReader.h"

#include <algorithm>
#include <cstring>
#include <sndfile.h>
#include <stdexcept>

namespace vchost
{
namespace
{
/** Bytes per sample of the uncompressed encodings; 0 for the others. */
size_t SampleBytes(int format)
{
  // Only the encoding bits of the format are tested, not the container.
  switch (format & SF_FORMAT_SUBMASK)
  {
  case SF_FORMAT_PCM_S8:
  case SF_FORMAT_PCM_U8:
    return 1;
  case SF_FORMAT_PCM_16:
    return 2;
  case SF_FORMAT_PCM_24:
    return 3;
  case SF_FORMAT_PCM_32:
  case SF_FORMAT_FLOAT:
    return 4;
  case SF_FORMAT_DOUBLE:
    return 8;
  default:
    return 0;
  }
}

/** The frames the "data" chunk's header gives; 0 when the file has no such chunk or encoding. libsndfile
 *  counts only the frames present, so this is how a cut-short file shows. */
size_t DeclaredFrames(SNDFILE* sound, const SF_INFO& info)
{
  const size_t frameBytes = SampleBytes(info.format) * static_cast<size_t>(info.channels);
  if (frameBytes == 0)
    return 0;
  SF_CHUNK_INFO chunk{};
  std::strcpy(chunk.id, "data");
  chunk.id_size = 4;
  SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(sound, &chunk);
  if (!it || sf_get_chunk_size(it, &chunk) != SF_ERR_NO_ERROR)
    return 0;
  // Example: 16-bit stereo has 4-byte frames, so a datalen of 4000 declares 1000 frames.
  return chunk.datalen / frameBytes;
}
} // namespace

WavReader::WavReader(const std::string& path) : mPath(path)
{
  SF_INFO info{};
  mSound = sf_open(path.c_str(), SFM_READ, &info);
  if (!mSound)
    throw std::runtime_error("cannot read audio file " + path + ": " + sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1)
  {
    sf_close(mSound);
    throw std::runtime_error("cannot read audio file " + path + ": no channels");
  }
  mSampleRate = info.samplerate;
  mChannels = info.channels;
  // A negative frame count from libsndfile is taken as 0.
  mFrames = static_cast<size_t>(std::max<sf_count_t>(0, info.frames));
  const size_t declared = DeclaredFrames(mSound, info);
  // Example: 1000 frames declared and 600 held gives 400. A header declaring fewer frames than are
  // held gives 0.
  mShortBy = declared > mFrames ? declared - mFrames : 0;
}

WavReader::~WavReader()
{
  sf_close(mSound);
}

size_t WavReader::Read(std::vector<std::vector<double>>& channels, size_t frames)
{
  const auto width = static_cast<size_t>(mChannels);
  // The interleaved buffer is kept between calls and resized to the block.
  mInterleaved.resize(frames * width);
  const sf_count_t got = sf_readf_double(mSound, mInterleaved.data(), static_cast<sf_count_t>(frames));
  const size_t n = got > 0 ? static_cast<size_t>(got) : 0;
  // Vectors beyond the file's channels are left untouched. With fewer vectors than channels, the
  // extra file channels are dropped.
  for (size_t c = 0; c < channels.size() && c < width; ++c)
  {
    std::vector<double>& out = channels[c];
    // Vectors grow to frames but never shrink, so a longer vector keeps its samples past frames.
    out.resize(std::max(out.size(), frames));
    for (size_t i = 0; i < n; ++i)
      out[i] = mInterleaved[i * width + c];
    // Frames between those read and those asked for are zeroed.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.begin() + static_cast<std::ptrdiff_t>(frames),
              0.0);
  }
  return n;
}
} // namespace vchost
