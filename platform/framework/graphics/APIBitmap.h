#pragma once

namespace iplug
{
namespace igraphics
{

/** A picture in the drawing back-end's own form (an offscreen layer's pixels). Only the back-end that made it
 * reads it; the core only owns and releases it. */
class APIBitmap
{
public:
  APIBitmap() = default;
  virtual ~APIBitmap() = default;
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;
};

} // namespace igraphics
} // namespace iplug
