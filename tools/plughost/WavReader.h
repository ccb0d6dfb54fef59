#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace vchost
{
/** An audio file read block by block through libsndfile. A file whose header promises more frames than it
 *  holds (cut short in a copy or a download) is read as far as it goes; ShortBy() tells how much is missing.
 *  Throws std::runtime_error naming the file when it cannot be read. */
class WavReader
{
public:
  explicit WavReader(const std::string& path);
  ~WavReader();
  WavReader(const WavReader&) = delete;
  WavReader& operator=(const WavReader&) = delete;

  int SampleRate() const noexcept { return mSampleRate; }
  int Channels() const noexcept { return mChannels; }
  /** The frames the file holds. */
  size_t Frames() const noexcept { return mFrames; }
  /** The frames the header gives beyond those the file holds; 0 for a whole file. */
  size_t ShortBy() const noexcept { return mShortBy; }

  /** Reads up to `frames` frames into one buffer per channel; zeros after the end. Returns the frames
   *  that came from the file. */
  size_t Read(std::vector<std::vector<double>>& channels, size_t frames);

private:
  std::string mPath;
  SNDFILE* mSound = nullptr;
  int mSampleRate = 0;
  int mChannels = 0;
  size_t mFrames = 0;
  size_t mShortBy = 0;
  std::vector<double> mInterleaved;
};
} // namespace vchost
