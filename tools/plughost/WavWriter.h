#pragma once

#include "ReplacingFileWriter.h"

#include <cstddef>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace vchost
{
/** A 32-bit float WAV file written block by block as a render goes, so memory stays flat whatever the
 *  length. The file is made beside its target and moved over it by Commit: a render that fails (a full
 *  disk, an error of the plug-in) leaves the target as it was. Throws std::runtime_error with the reason,
 *  from the constructor when the target cannot be written at all (before any rendering is done). */
class WavWriter
{
public:
  WavWriter(const std::string& path, int sampleRate, int channels);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  /** Appends `frames` frames given one pointer per channel. */
  void Write(const float* const* channels, size_t frames);
  void Write(const double* const* channels, size_t frames);
  /** Finishes the header and puts the file in place of the target. */
  void Commit();
  size_t Frames() const noexcept { return mFrames; }

private:
  template <class T>
  void WritePlanar(const T* const* channels, size_t frames);
  [[noreturn]] void Fail(const std::string& why);
  void CloseSound() noexcept;

  std::string mPath;
  vcfiles::ReplacingFileWriter mFile;
  SNDFILE* mSound = nullptr;
  int mChannels = 0;
  size_t mFrames = 0;
  std::vector<double> mInterleaved;
};
} // namespace vchost
