#pragma once

#include "ReplacingFileWriter.h"

#include <cairo.h>
#include <cstdio>
#include <string>

namespace vcfiles
{
/** Writes a Cairo image surface as a PNG file beside path and then over it (for programs that draw with
 *  Cairo; header-only so that this library needs no Cairo). False with *error set on failure, the target
 *  untouched. */
inline bool WritePngReplacing(cairo_surface_t* surface, const std::string& path, std::string* error = nullptr)
{
  ReplacingFileWriter writer(path);
  bool ok = writer.Open();
  if (ok)
  {
    const auto write = [](void* file, const unsigned char* data, unsigned int length)
    {
      return std::fwrite(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                                   : CAIRO_STATUS_WRITE_ERROR;
    };
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, write, writer.File());
    // A failed write leaves the stream's error flag set, which Commit reports with its reason.
    if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR)
    {
      writer.Discard();
      if (error)
        *error = "cannot write " + path + ": " + cairo_status_to_string(status);
      return false;
    }
    ok = writer.Commit();
  }
  if (!ok && error)
    *error = writer.Error();
  return ok;
}
} // namespace vcfiles
