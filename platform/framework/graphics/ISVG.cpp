/*
 * Holds an RsvgHandle so that the last owner releases it with g_object_unref.
 */
#include "ISVG.h"

#include <librsvg/rsvg.h>

namespace iplug
{
namespace igraphics
{

ISVG::ISVG(RsvgHandle* handle, float width, float height)
    : mHandle(handle, [](RsvgHandle* h) { g_object_unref(h); }), mWidth(width), mHeight(height)
{
}

} // namespace igraphics
} // namespace iplug
