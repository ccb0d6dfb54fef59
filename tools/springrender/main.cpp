// Renders the built-in test signal (plucks and a click) through one, two and three springs, routed and
// mixed as the plug-in does at its default settings, into springs-1.wav, springs-2.wav and springs-3.wav.

#include "OutputFolder.h"
#include "TestSignal.h"
#include "dsp/Spring.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The block length for each Process call; the last block may be shorter.
constexpr int kSlice = 4096;
constexpr double kTimeMs = 56;
// Scales for the 56 ms time, giving 56, 44.8 and 50.4 ms for the three springs.
constexpr double kTimeScale[3] = {1.0, 0.8, 0.9};
// Wet share of the mix: the output is 0.3 wet plus 0.7 dry.
constexpr double kMix = 0.3;

vchost::WavFile Render(const vchost::WavFile& input, int count)
{
  // All three springs are set up whatever count is, but only the first count are processed.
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
  // Reseeded once per render, after setup and before processing, so each of the three renders
  // starts from the same random state.
  RandomSource::ThisThread().Seed(1); // the same file at every run

  vchost::WavFile out;
  out.sampleRate = input.sampleRate;
  out.channels.assign(2, std::vector<double>(input.Frames(), 0.0));
  std::vector<std::vector<double>> wet(3, std::vector<double>(kSlice));
  // Every spring is fed channel 0 of the input, while the dry part keeps each channel.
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
        // With one spring, its output goes to both channels. With two or three, spring 0 feeds the
        // left and spring 1 the right. With three, spring 2 is added to both at 0.8.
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

/** The usage: on standard output for --help (success), else on standard error (code 2). */
int Usage(bool asked = false)
{
  std::fprintf(
      asked ? stdout : stderr,
      "usage: springrender [output-folder [sample-rate]]\n"
      "  writes springs-1.wav, springs-2.wav and springs-3.wav (the built-in signal through one, two and\n"
      "  three springs) into the folder (default out; its parent folder must exist), at the sample rate\n"
      "  in Hz (default 48000, 8000 to 384000)\n");
  return asked ? 0 : 2;
}

int main(int argc, char** argv)
{
  if (argc == 2 && std::string(argv[1]) == "--help")
    return Usage(true);
  if (argc > 3)
    return Usage();
  int rate = 48000;
  if (argc > 2)
  {
    const std::string text = argv[2];
    // The whole text must parse, so "48000Hz", an empty argument or a value outside int range
    // fails, as does any rate outside 8000 to 384000.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rate);
    if (ec != std::errc() || end != text.data() + text.size() || rate < 8000 || rate > 384000)
    {
      std::fprintf(stderr,
                   "springrender: the sample rate is a whole number of Hz from 8000 to 384000, got \"%s\"\n",
                   argv[2]);
      return Usage();
    }
  }
  try
  {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "out";
    std::string error;
    if (!vcfiles::MakeOutputFolder(folder.string(), &error))
    {
      std::fprintf(stderr, "springrender: %s\n", error.c_str());
      return 1;
    }
    // A stereo signal, since Render reads both input channels for the dry part.
    const vchost::WavFile input = vchost::TestSignal::Make(rate, 2);
    for (int count = 1; count <= 3; ++count)
    {
      const std::filesystem::path file = folder / ("springs-" + std::to_string(count) + ".wav");
      // Each file is rendered and written before the next one. A failure throws to the catch
      // below, so the remaining files are not written.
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
