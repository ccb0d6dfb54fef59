#pragma once

#include "APISVG.h"

#include <memory>

namespace iplug
{
namespace igraphics
{

/** A parsed SVG picture. Copies share one parse; an invalid handle draws nothing. */
class ISVG
{
public:
  ISVG() = default;
  /** A parsed picture with its intrinsic size in pixels. */
  ISVG(std::shared_ptr<const APISVG> document, float width, float height)
  noexcept : mDocument(std::move(document)), mWidth(width), mHeight(height)
  {
  }

  bool IsValid() const noexcept { return mDocument != nullptr; }
  float W() const noexcept { return mWidth; }
  float H() const noexcept { return mHeight; }
  /** The back-end's document (null when invalid). */
  const APISVG* GetDocument() const noexcept { return mDocument.get(); }

private:
  std::shared_ptr<const APISVG> mDocument;
  float mWidth = 0.f;
  float mHeight = 0.f;
};

} // namespace igraphics
} // namespace iplug
