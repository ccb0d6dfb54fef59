#include "CairoSVG.h"

#include <librsvg/rsvg.h>

namespace iplug
{
namespace igraphics
{

CairoSVG::~CairoSVG()
{
  if (mHandle)
    g_object_unref(mHandle);
}

} // namespace igraphics
} // namespace iplug
