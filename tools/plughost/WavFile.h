#pragma once

#include <string>
#include <vector>

namespace vchost
{
/** Audio in memory: one vector per channel, with its sample rate; read and written through libsndfile. */
class WavFile
{
public:
  int sampleRate = 48000;
  std::vector<std::vector<double>> channels;

  size_t Frames() const noexcept { return channels.empty() ? 0 : channels.front().size(); }

  /** Throws std::runtime_error naming the file when it cannot be read. */
  static WavFile Read(const std::string& path);
  /** Writes 32-bit float WAV beside the target and then over it; throws with the reason when it cannot. */
  void Write(const std::string& path) const;
};
} // namespace vchost
