#pragma once

namespace iplug
{
namespace igraphics
{

/** A parsed SVG document in the drawing back-end's own form. Only the back-end that parsed it draws it; the
 * core only shares and releases it. */
class APISVG
{
public:
  APISVG() = default;
  virtual ~APISVG() = default;
  APISVG(const APISVG&) = delete;
  APISVG& operator=(const APISVG&) = delete;
};

} // namespace igraphics
} // namespace iplug
