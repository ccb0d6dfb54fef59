// Renders the built-in test signal (plucks and a click) through one, two and three springs, routed and
// mixed as the plug-in does at its default settings, into springs-1.wav, springs-2.wav and springs-3.wav.

#include "TestSignal.h"
#include "dsp/Spring.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kSlice = 4096;
constexpr double kTimeMs = 56;
constexpr double kTimeScale[3] = {1.0, 0.8, 0.9};
constexpr double kMix = 0.3;

vchost::WavFile Render(const vchost::WavFile& input, int count)
{
  std::array<std::unique_ptr<Spring>, 3> springs;
  for (int s = 0; s < 3; ++s)
  {
    springs[s] = std::make_unique<Spring>();
    Spring& spring = *springs[s];
    spring.mSampleRate = input.sampleRate;
    spring.mTime = kTimeMs * kTimeScale[s];
    spring.mResonance = 150;
    spring.mBrightness = 4000;
    spring.mDecay = 1.0;
    spring.mDensity = 1.0;
    spring.Update();
  }
  RandomSource::ThisThread().Seed(1); // the same file at every run

  vchost::WavFile out;
  out.sampleRate = input.sampleRate;
  out.channels.assign(2, std::vector<double>(input.Frames(), 0.0));
  std::vector<std::vector<double>> wet(3, std::vector<double>(kSlice));
  const std::vector<double>& dry = input.channels[0];

  for (size_t start = 0; start < input.Frames(); start += kSlice)
  {
    const int n = static_cast<int>(std::min<size_t>(kSlice, input.Frames() - start));
    for (int s = 0; s < count; ++s)
    {
      std::copy_n(dry.begin() + static_cast<std::ptrdiff_t>(start), n, wet[s].begin());
      springs[s]->Process(wet[s].data(), n);
    }
    for (int c = 0; c < 2; ++c)
    {
      for (int m = 0; m < n; ++m)
      {
        double w = count == 1 ? wet[0][m] : wet[c][m];
        if (count == 3)
        {
          w += 0.8 * wet[2][m];
        }
        out.channels[c][start + m] = kMix * w + (1 - kMix) * input.channels[c][start + m];
      }
    }
  }
  return out;
}
} // namespace

int main(int argc, char** argv)
{
  if (argc > 3 || (argc > 1 && std::string(argv[1]) == "--help"))
  {
    std::fprintf(stderr, "usage: springrender [output-folder [sample-rate]]\n");
    return 2;
  }
  try
  {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "out";
    const int rate = argc > 2 ? std::atoi(argv[2]) : 48000;
    if (rate < 8000 || rate > 384000)
    {
      std::fprintf(stderr, "springrender: sample rate %s is outside 8000..384000\n", argv[2]);
      return 2;
    }
    std::filesystem::create_directories(folder);
    const vchost::WavFile input = vchost::TestSignal::Make(rate, 2);
    for (int count = 1; count <= 3; ++count)
    {
      const std::filesystem::path file = folder / ("springs-" + std::to_string(count) + ".wav");
      Render(input, count).Write(file.string());
      std::printf("wrote %s\n", file.c_str());
    }
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "springrender: %s\n", e.what());
    return 1;
  }
  return 0;
}
