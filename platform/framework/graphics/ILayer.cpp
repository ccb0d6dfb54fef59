/*
 * The layer owns its Cairo surface: the destructor and ReplaceSurface each destroy the surface
 * held, so a surface handed in must not also be destroyed by the caller.
 */
#include "ILayer.h"

#include <cairo.h>

namespace iplug
{
namespace igraphics
{

ILayer::ILayer(cairo_surface_t* surface, const IRECT& bounds, IControl* control, float scale) noexcept
    : mSurface(surface), mBounds(bounds), mControl(control), mScale(scale)
{
}

ILayer::~ILayer()
{
  if (mSurface)
    cairo_surface_destroy(mSurface);
}

void ILayer::ReplaceSurface(cairo_surface_t* surface) noexcept
{
  if (mSurface)
    cairo_surface_destroy(mSurface);
  mSurface = surface;
}

} // namespace igraphics
} // namespace iplug
