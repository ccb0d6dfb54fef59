// Draws every class of the control library in a few telling states on one labelled sheet, and writes it
// as PNGs: gallery.png at scale 1 and gallery@2x.png at scale 2, or one file at a scale given.

#include "GalleryLibrary.h"
#include "OutputFolder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr float kMinScale = 0.25f;
constexpr float kMaxScale = 4.f;

/** The usage line: on standard output for --help (success), else on standard error (code 2). */
int Usage(bool asked = false)
{
  std::fprintf(asked ? stdout : stderr,
               "usage: gallery <output-folder> [--scale S]\n"
               "  writes gallery.png (scale 1) and gallery@2x.png (scale 2), or with --scale one picture at\n"
               "  scale S (%g to %g); the folder is made when missing, but not its parent\n",
               kMinScale, kMaxScale);
  return asked ? 0 : 2;
}

/** "gallery.png" at scale 1, else "gallery@<scale>x.png". */
std::string FileName(float scale)
{
  if (scale == 1.f)
    return "gallery.png";
  char buf[32];
  std::snprintf(buf, sizeof(buf), "gallery@%gx.png", static_cast<double>(scale));
  return buf;
}

bool ParseScale(const char* text, float& scale)
{
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v) || v < kMinScale || v > kMaxScale)
    return false;
  scale = static_cast<float>(v);
  return true;
}
} // namespace

int main(int argc, char** argv)
{
  if (argc == 2 && std::string(argv[1]) == "--help")
    return Usage(true);
  if (argc < 2)
    return Usage();
  const std::filesystem::path out = argv[1];
  std::vector<float> scales{1.f, 2.f};
  if (argc == 4 && std::string(argv[2]) == "--scale")
  {
    scales.assign(1, 1.f);
    if (!ParseScale(argv[3], scales[0]))
    {
      std::fprintf(stderr, "gallery: bad scale \"%s\"\n", argv[3]);
      return Usage();
    }
  }
  else if (argc != 2)
  {
    return Usage();
  }

  try
  {
    std::string error;
    if (!vcfiles::MakeOutputFolder(out.string(), &error))
    {
      std::fprintf(stderr, "gallery: %s\n", error.c_str());
      return 1;
    }
    GallerySheet sheet(VC_RESOURCE_DIR);
    GalleryLibrary::AddTo(sheet);
    for (float scale : scales)
    {
      const std::string path = (out / FileName(scale)).string();
      std::string error;
      if (!sheet.Write(path, scale, error))
      {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return 1;
      }
      std::printf("%s\n", path.c_str());
    }
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "gallery: %s\n", e.what());
    return 1;
  }
  return 0;
}
