#pragma once

#include "APIBitmap.h"

typedef struct _cairo_surface cairo_surface_t;

namespace iplug
{
namespace igraphics
{

/** The Cairo back-end's picture: an image surface it owns. */
class CairoBitmap final : public APIBitmap
{
public:
  /** Takes ownership of the surface. */
  explicit CairoBitmap(cairo_surface_t* surface) noexcept : mSurface(surface) {}
  ~CairoBitmap() override;

  cairo_surface_t* Surface() const noexcept { return mSurface; }

private:
  cairo_surface_t* mSurface;
};

} // namespace igraphics
} // namespace iplug
