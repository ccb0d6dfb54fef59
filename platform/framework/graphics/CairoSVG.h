#pragma once

#include "APISVG.h"

typedef struct _RsvgHandle RsvgHandle;

namespace iplug
{
namespace igraphics
{

/** The Cairo back-end's SVG document: a librsvg handle it owns. */
class CairoSVG final : public APISVG
{
public:
  /** Takes ownership of the handle. */
  explicit CairoSVG(RsvgHandle* handle) noexcept : mHandle(handle) {}
  ~CairoSVG() override;

  RsvgHandle* Handle() const noexcept { return mHandle; }

private:
  RsvgHandle* mHandle;
};

} // namespace igraphics
} // namespace iplug
