#include "EditorFixture.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace iplug::igraphics;

namespace
{
class GoldenTest : public EditorFixture
{
};

// Per-channel difference allowed between a rendering and the golden picture (font rasterising and blur
// rounding may move a few levels).
constexpr int kTolerance = 6;
// Pixels allowed beyond that, out of 480000 (anti-aliased edges of text).
constexpr int kOutliers = 200;
} // namespace

TEST_F(GoldenTest, TheWholeEditorMatchesItsGoldenPicture)
{
  // Three springs: the first fully lit, the second half lit, the third dark.
  plug.SendParameterValueFromUI(kSpringsNumber, 1.0);
  plug.mPeaks[0].store(0.5);
  plug.mPeaks[1].store(0.25);
  plug.mPeaks[2].store(0.0);
  plug.OnIdle();
  ui->Draw(true);

  const std::string golden = std::string(VC_EDITOR_TEST_DIR) + "/golden/editor-800x600.png";
  const std::string actual = (std::filesystem::temp_directory_path() / "vc-editor-800x600.png").string();
  ASSERT_TRUE(ui->WritePNG(actual.c_str()));
  if (std::getenv("VC_UPDATE_GOLDEN"))
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);

  cairo_surface_t* image = cairo_image_surface_create_from_png(golden.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << golden;
  ASSERT_EQ(cairo_image_surface_get_width(image), 800);
  ASSERT_EQ(cairo_image_surface_get_height(image), 600);
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);

  int outliers = 0;
  int worst = 0;
  for (int y = 0; y < 600; ++y)
  {
    for (int x = 0; x < 800; ++x)
    {
      const unsigned char* px = data + y * stride + x * 4; // opaque: B, G, R, A in memory
      const IColor got = ui->GetPixel(x, y);
      const int diff = std::max({std::abs(got.B - px[0]), std::abs(got.G - px[1]), std::abs(got.R - px[2])});
      worst = std::max(worst, diff);
      outliers += diff > kTolerance;
    }
  }
  cairo_surface_destroy(image);
  EXPECT_LE(outliers, kOutliers) << "worst difference " << worst << "; rendering in " << actual;
}
