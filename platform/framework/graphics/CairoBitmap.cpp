#include "CairoBitmap.h"

#include <cairo.h>

namespace iplug
{
namespace igraphics
{

CairoBitmap::~CairoBitmap()
{
  if (mSurface)
    cairo_surface_destroy(mSurface);
}

} // namespace igraphics
} // namespace iplug
