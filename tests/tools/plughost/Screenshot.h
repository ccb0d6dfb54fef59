#pragma once

#include <cairo.h>

#include <cstdlib>
#include <string>

namespace vctest
{
/** What the editor tests look for in a screenshot (PNG). */
class Screenshot
{
public:
  /** Whether the picture area shows the grey spring picture, (64, 64, 64) over the group's (32, 32, 32): it
   *  does only when the plug-in's resources were found. */
  static bool ShowsGreySprings(const std::string& png)
  {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    bool found = false;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS)
    {
      const unsigned char* data = cairo_image_surface_get_data(image);
      const int stride = cairo_image_surface_get_stride(image);
      for (int y = 68; y < 448 && !found; ++y)
        for (int x = 24; x < 305 && !found; ++x)
        {
          const unsigned char* p = data + y * stride + x * 4;
          found = std::abs(p[0] - 64) <= 3 && std::abs(p[1] - 64) <= 3 && std::abs(p[2] - 64) <= 3;
        }
    }
    cairo_surface_destroy(image);
    return found;
  }

  /** Width and height of a PNG file; 0 x 0 when it cannot be read. */
  static std::pair<int, int> Size(const std::string& png)
  {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    std::pair<int, int> size{0, 0};
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS)
      size = {cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
    cairo_surface_destroy(image);
    return size;
  }
};
} // namespace vctest
