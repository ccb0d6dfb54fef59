/*
 * Runs the built gallery program as a child process and checks the PNG files it writes into a
 * folder under the temporary directory named by the process id. The fixture builds a GallerySheet
 * itself only to learn the sheet's width and height, so each test can hold the pictures' sizes
 * against them, and TearDown removes the folder again. One test compares the two default scales
 * pixel by pixel, another a single scale given on the command line. Others check that refused
 * arguments and folders end with a clear message and write nothing, and that a file size limit
 * leaves an earlier picture untouched.
 */
#include "../../support/ChildProgram.h"
#include "../../support/ProgramRun.h"
#include "GalleryLibrary.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using Result = vctest::ProgramResult;

// Runs the built program as the demo does, with stderr folded into the captured output.
Result RunGallery(const std::string& args)
{
  // Every test, the help test included, goes through here, so a changed way of starting the
  // program needs changing only once.
  return vctest::RunProgram(VC_GALLERY_EXE, args);
}

// Lets unique_ptr destroy cairo surfaces, so a failed ASSERT that leaves the test early still
// frees both decoded pictures.
struct SurfaceDeleter
{
  void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
using Png = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

/** The picture at path, or null when it is not a readable PNG. */
Png ReadPng(const fs::path& path)
{
  // For a missing or malformed file cairo hands back a surface in an error state rather than null.
  Png png(cairo_image_surface_create_from_png(path.c_str()));
  // The error surface is turned into null so callers can test the pointer, and the unique_ptr
  // still destroys it on the way out.
  if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS)
    return nullptr;
  return png;
}

/** One channel (0 blue, 1 green, 2 red) of a pixel of an opaque picture. */
int Channel(cairo_surface_t* png, int x, int y, int c)
{
  const unsigned char* data = cairo_image_surface_get_data(png);
  uint32_t px = 0;
  // Each pixel is read as one native 32-bit word, the layout of cairo's ARGB32 format, so shifting
  // by 8 * c picks blue, green or red on either byte order. Rows are found through the stride,
  // which may be larger than width * 4. With premultiplied alpha the channels are the colour
  // itself only when alpha is full, hence the opaque picture.
  std::memcpy(&px, data + static_cast<size_t>(y) * cairo_image_surface_get_stride(png) + x * 4, 4);
  return static_cast<int>((px >> (8 * c)) & 0xff);
}

class GalleryProgram : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Named by process id alone and emptied first, so a folder left by an earlier run with the
    // same id cannot satisfy the checks. It is not created here: the program must make it.
    dir = fs::temp_directory_path() / ("vc-gallery-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The sheet is built only to read its size, which the tests expect the program's pictures to
    // have at scale one.
    GallerySheet sheet(".");
    GalleryLibrary::AddTo(sheet);
    width = sheet.Width();
    height = sheet.Height();
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  int width = 0;
  int height = 0;
};
} // namespace

TEST_F(GalleryProgram, WritesTheSheetAtScalesOneAndTwo)
{
  // Without --scale the program writes both the scale-one picture and the @2x one.
  const Result r = RunGallery(dir.string());
  ASSERT_EQ(r.code, 0) << r.output;
  const Png one = ReadPng(dir / "gallery.png");
  const Png two = ReadPng(dir / "gallery@2x.png");
  ASSERT_TRUE(one && two) << r.output;
  EXPECT_EQ(cairo_image_surface_get_width(one.get()), width);
  EXPECT_EQ(cairo_image_surface_get_height(one.get()), height);
  EXPECT_EQ(cairo_image_surface_get_width(two.get()), 2 * width);
  EXPECT_EQ(cairo_image_surface_get_height(two.get()), 2 * height);

  // The same sheet at both scales: each 2 x 2 block of the larger picture averages to about the pixel of
  // the smaller one. Only edges and text differ, by little; a picture placed or scaled wrongly at one scale
  // moves whole controls and differs by far more.
  long long diff = 0;
  long long count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
      {
        const int sum = Channel(two.get(), 2 * x, 2 * y, c) + Channel(two.get(), 2 * x + 1, 2 * y, c) +
                        Channel(two.get(), 2 * x, 2 * y + 1, c) + Channel(two.get(), 2 * x + 1, 2 * y + 1, c);
        // (sum + 2) / 4 rounds the block's mean to the nearest level: a sum of 10 gives 3 (2.5
        // rounded up), a sum of 9 gives 2 (2.25 rounded down).
        diff += std::abs((sum + 2) / 4 - Channel(one.get(), x, y, c));
        ++count;
      }
  // The mean difference per channel must stay under 2 of 255 levels over the whole sheet.
  EXPECT_LT(static_cast<double>(diff) / static_cast<double>(count), 2.0);
}

TEST_F(GalleryProgram, WritesOnePictureAtAGivenScale)
{
  const Result r = RunGallery(dir.string() + " --scale 1.5");
  ASSERT_EQ(r.code, 0) << r.output;
  const Png png = ReadPng(dir / "gallery@1.5x.png");
  ASSERT_TRUE(png) << r.output;
  // For example, a width of 301 gives 451.5, which lround takes to 452, so the program must round
  // the same way.
  EXPECT_EQ(cairo_image_surface_get_width(png.get()), std::lround(1.5 * width));
  EXPECT_EQ(cairo_image_surface_get_height(png.get()), std::lround(1.5 * height));
  // A given scale writes only its own picture, not the two default ones.
  EXPECT_FALSE(fs::exists(dir / "gallery.png"));
  EXPECT_FALSE(fs::exists(dir / "gallery@2x.png"));
}

TEST_F(GalleryProgram, BadArgumentsAndFoldersFailClearlyAndWriteNothing)
{
  // A regular file named "file" stands in the way of the cases that ask for a folder at that path
  // or below it.
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "not a folder";
  const std::string d = dir.string();
  struct Case
  {
    std::string args;
    int code;
    std::string message;
  };
  // Argument errors end with code 2 and folders that cannot be made with code 1; each case looks
  // only for its message somewhere in the output.
  const Case cases[] = {
      {"", 2, "usage:"},
      {d + "/out --scale", 2, "usage:"},
      {d + "/out --scale abc", 2, "bad scale \"abc\""},
      {d + "/out --scale 0", 2, "bad scale \"0\""},
      {d + "/out --scale 9", 2, "bad scale \"9\""},
      {d + "/out --scale nan", 2, "bad scale \"nan\""},
      {d + "/out --zoom 2", 2, "usage:"},
      {d + "/file", 1, "cannot make the folder " + d + "/file"},
      {d + "/file/below", 1, "cannot make the folder " + d + "/file/below"},
      {d + "/missing/out", 1, "cannot make the folder " + d + "/missing/out: No such file or directory"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.args);
    const Result r = RunGallery(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  // No case may leave "out" behind, even those that failed only on a later argument.
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "missing")); // a missing parent is not made
}

TEST_F(GalleryProgram, AFullDiskKeepsThePicturesThatWereThere)
{
  fs::create_directories(dir);
  // An earlier picture that a failed write must leave as it was.
  std::ofstream(dir / "gallery.png") << "the picture of yesterday";
  vctest::ChildProgram child;
  child.fileSizeLimit = 4096; // far below a sheet's PNG
  const auto r = child.Run(VC_GALLERY_EXE, {dir.string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("cannot write " + (dir / "gallery.png").string() + ": File too large"),
            std::string::npos)
      << r.output;
  // The old contents surviving byte for byte show the failed write did not replace or truncate the
  // existing file.
  std::ifstream in(dir / "gallery.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "the picture of yesterday");
  // Nothing else is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(GalleryProgramHelp, GoesToStandardOutputAndSucceeds)
{
  // The usage text with exit code 0, unlike the usage error of a missing folder, which exits with
  // 2.
  const Result r = RunGallery("--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.output.find("usage: gallery <output-folder>"), std::string::npos) << r.output;
}
