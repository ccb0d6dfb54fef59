#pragma once

#include <memory>

typedef struct _RsvgHandle RsvgHandle;

namespace iplug
{
namespace igraphics
{

/** A parsed SVG picture. Copies share one parse; an invalid handle draws nothing. */
class ISVG
{
public:
  ISVG() = default;
  /** Takes ownership of a parsed picture with its intrinsic size in pixels. */
  ISVG(RsvgHandle* handle, float width, float height);

  bool IsValid() const noexcept { return mHandle != nullptr; }
  float W() const noexcept { return mWidth; }
  float H() const noexcept { return mHeight; }
  RsvgHandle* GetHandle() const noexcept { return mHandle.get(); }

private:
  std::shared_ptr<RsvgHandle> mHandle;
  float mWidth = 0.f;
  float mHeight = 0.f;
};

} // namespace igraphics
} // namespace iplug
