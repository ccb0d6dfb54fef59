/*
 * Converts between WavFile and the streaming reader and writer. Read takes the whole file in one
 * call; Write passes one pointer per channel, then commits.
 */
#include "WavFile.h"

#include "WavReader.h"
#include "WavWriter.h"

namespace vchost
{
WavFile WavFile::Read(const std::string& path)
{
  WavReader reader(path);
  WavFile w;
  w.sampleRate = reader.SampleRate();
  w.channels.assign(static_cast<size_t>(reader.Channels()), {});
  reader.Read(w.channels, reader.Frames());
  return w;
}

void WavFile::Write(const std::string& path) const
{
  WavWriter writer(path, sampleRate, static_cast<int>(channels.size()));
  std::vector<const double*> planar;
  for (const auto& c : channels)
    planar.push_back(c.data());
  writer.Write(planar.data(), Frames());
  writer.Commit();
}
} // namespace vchost
