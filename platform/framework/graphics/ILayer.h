#pragma once

#include "IRECT.h"

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug
{
namespace igraphics
{

class IControl;

/** An offscreen picture of a rectangle of the editor, at the draw scale it was made at. */
class ILayer
{
public:
  ILayer(cairo_surface_t* surface, const IRECT& bounds, IControl* control, float scale) noexcept;
  ~ILayer();
  ILayer(const ILayer&) = delete;
  ILayer& operator=(const ILayer&) = delete;

  const IRECT& Bounds() const noexcept { return mBounds; }
  cairo_surface_t* Surface() const noexcept { return mSurface; }
  /** Takes ownership of a replacement picture of the same rectangle. */
  void ReplaceSurface(cairo_surface_t* surface) noexcept;
  float Scale() const noexcept { return mScale; }
  IControl* GetControl() const noexcept { return mControl; }
  void Invalidate() noexcept { mInvalid = true; }
  bool IsInvalid() const noexcept { return mInvalid; }

private:
  cairo_surface_t* mSurface;
  IRECT mBounds;
  IControl* mControl;
  float mScale;
  bool mInvalid = false;
};

using ILayerPtr = std::unique_ptr<ILayer>;

} // namespace igraphics
} // namespace iplug
