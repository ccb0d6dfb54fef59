#pragma once

// Compares a surface's last frame with a golden PNG. Programs that use it link cairo.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "IGraphics.h"

namespace vctest
{
/** The frame must match the PNG at goldenPath channel by channel within tolerance, apart from at most
 *  maxOutliers pixels (anti-aliased text edges move between font rasterisers). The frame is written to the
 *  temporary folder under the golden's name for a look; with VC_UPDATE_GOLDEN set it replaces the golden. */
inline ::testing::AssertionResult MatchesGolden(const iplug::igraphics::IGraphics& ui,
                                                const std::string& goldenPath, int tolerance = 6,
                                                int maxOutliers = 0)
{
  namespace fs = std::filesystem;
  const std::string actual =
      (fs::temp_directory_path() / ("vc-" + fs::path(goldenPath).filename().string())).string();
  if (!ui.WritePNG(actual.c_str()))
    return ::testing::AssertionFailure() << "cannot write " << actual;
  if (std::getenv("VC_UPDATE_GOLDEN"))
    fs::copy_file(actual, goldenPath, fs::copy_options::overwrite_existing);

  cairo_surface_t* image = cairo_image_surface_create_from_png(goldenPath.c_str());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(image);
    return ::testing::AssertionFailure()
           << "cannot read " << goldenPath << " (rendering in " << actual << ")";
  }
  const int w = cairo_image_surface_get_width(image);
  const int h = cairo_image_surface_get_height(image);
  if (w != ui.ImageWidth() || h != ui.ImageHeight())
  {
    cairo_surface_destroy(image);
    return ::testing::AssertionFailure() << goldenPath << " is " << w << " x " << h << ", the frame "
                                         << ui.ImageWidth() << " x " << ui.ImageHeight();
  }
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);

  int outliers = 0;
  int worst = 0;
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      const unsigned char* px = data + y * stride + x * 4; // opaque frames: B, G, R, A in memory
      const iplug::igraphics::IColor got = ui.GetPixel(x, y);
      const int diff = std::max({std::abs(got.B - px[0]), std::abs(got.G - px[1]), std::abs(got.R - px[2]),
                                 std::abs(got.A - px[3])});
      worst = std::max(worst, diff);
      outliers += diff > tolerance;
    }
  }
  cairo_surface_destroy(image);
  if (outliers > maxOutliers)
    return ::testing::AssertionFailure() << outliers << " pixels differ from " << goldenPath << " (worst by "
                                         << worst << "); rendering in " << actual;
  return ::testing::AssertionSuccess();
}
} // namespace vctest
