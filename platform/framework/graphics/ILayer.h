#pragma once

#include "APIBitmap.h"
#include "IRECT.h"

#include <memory>

namespace iplug
{
namespace igraphics
{

class IControl;

/** An offscreen picture of a rectangle of the editor, at the draw scale it was made at. */
class ILayer
{
public:
  ILayer(std::unique_ptr<APIBitmap> bitmap, const IRECT& bounds, IControl* control, float scale) noexcept
      : mBitmap(std::move(bitmap)), mBounds(bounds), mControl(control), mScale(scale)
  {
  }
  ILayer(const ILayer&) = delete;
  ILayer& operator=(const ILayer&) = delete;

  const IRECT& Bounds() const noexcept { return mBounds; }
  /** The pixels, in the form of the back-end that drew them. */
  APIBitmap* GetBitmap() const noexcept { return mBitmap.get(); }
  /** Takes a replacement picture of the same rectangle. */
  void ReplaceBitmap(std::unique_ptr<APIBitmap> bitmap) noexcept { mBitmap = std::move(bitmap); }
  float Scale() const noexcept { return mScale; }
  IControl* GetControl() const noexcept { return mControl; }
  void Invalidate() noexcept { mInvalid = true; }
  bool IsInvalid() const noexcept { return mInvalid; }

private:
  std::unique_ptr<APIBitmap> mBitmap;
  IRECT mBounds;
  IControl* mControl;
  float mScale;
  bool mInvalid = false;
};

using ILayerPtr = std::unique_ptr<ILayer>;

} // namespace igraphics
} // namespace iplug
