/*
 * Implements the drawing operations of IGraphics with Cairo. Each frame is drawn into the ARGB32
 * image mImage through mContext, which exists only between BeginFrame and EndFrame; drawing calls
 * return at once while it is null. StartLayer swaps mContext for a context on a new surface and
 * keeps the outer one on mLayerStack until EndLayer restores it, so drawing always goes to the
 * innermost open layer. Fonts are FreeType faces wrapped as Cairo font faces in mFonts, keyed by
 * ID, and pictures are librsvg handles. Drop shadows blur the layer's alpha in software and paint
 * the shadow pattern through it as a mask.
 */
#include "IGraphicsCairo.h"

#include "CairoBitmap.h"
#include "CairoSVG.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

namespace iplug
{
namespace igraphics
{

namespace
{
// Pi in double precision, for the radian angles Cairo's arc calls take.
constexpr double kPi = 3.14159265358979323846;
// How far beyond its area DrawData places a point at the most, in design pixels.
constexpr double kDataReach = 100000.;

/** Degrees with 0 up and clockwise to Cairo's radians (0 along +x, clockwise on screen). */
double ToCairoAngle(float degrees) noexcept
{
  // Worked values: 0 degrees gives -pi/2, which is up on a y-down screen; 90 gives 0 (right); 180
  // gives pi/2 (down). Both systems turn clockwise, so only the 90 degree shift and the unit
  // change are needed.
  return (static_cast<double>(degrees) - 90.0) * kPi / 180.0;
}

/** An arc Cairo can take: a positive finite radius and finite angles (Cairo asserts on angles that are not
 * numbers, which would end the host). */
bool IsDrawableArc(float r, float a1, float a2) noexcept
{
  // Comparisons with NaN are false, so r > 0 also rejects a NaN radius; isfinite rejects
  // infinities as well.
  return r > 0.f && std::isfinite(r) && std::isfinite(a1) && std::isfinite(a2);
}

// One FreeType library for the process: faces handed to Cairo may outlive any one surface.
std::mutex gFreeTypeMutex;
// Created on first use by FreeType() and kept for the life of the process; read and written only
// while gFreeTypeMutex is held.
FT_Library gFreeType = nullptr;

// The caller must hold gFreeTypeMutex. Returns null when initialisation fails, and because
// gFreeType is left null in that case, the next call tries again.
FT_Library FreeType()
{
  if (!gFreeType && FT_Init_FreeType(&gFreeType) != 0)
    gFreeType = nullptr;
  return gFreeType;
}

// Only its address matters: it is the key under which the FT_Face is stored as user data on its
// Cairo font face.
const cairo_user_data_key_t kFaceKey{};

// The destructor Cairo runs when the font face is freed. It takes gFreeTypeMutex because face
// creation and disposal share the one FreeType library.
void ReleaseFace(void* face)
{
  std::lock_guard<std::mutex> lock(gFreeTypeMutex);
  FT_Done_Face(static_cast<FT_Face>(face));
}

// Drawing contexts (BeginFrame, StartLayer) and MeasureText's scratch context all get these
// options. Because they match, measured advances agree with what DrawText lays out. With hinting
// off, glyph positions follow the font size without snapping to pixels.
void ApplyFontOptions(cairo_t* cr)
{
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

/** Three box passes each way approximate a Gaussian of the given radius. */
void BlurAlpha(std::vector<float>& a, int w, int h, float radius)
{
  // A zero or negative radius, or an empty image, leaves the coverage unchanged.
  if (radius <= 0.f || w <= 0 || h <= 0)
    return;
  // Sigma is half the radius, and box is the half-width of each box window. Example: radius 10
  // gives sigma 5, sqrt(101) = 10.05, and (10.05 - 1) / 2 = 4.52, which rounds to 5, an 11-sample
  // window. Radius 1 rounds to 0 and is raised to 1.
  const float sigma = 0.5f * radius;
  const int box =
      std::max(1, static_cast<int>(std::lround((std::sqrt(4.f * sigma * sigma + 1.f) - 1.f) * 0.5f)));
  // The horizontal pass writes into tmp; the vertical pass reads tmp and writes the result back
  // into a.
  std::vector<float> tmp(a.size());
  const float norm = 1.f / static_cast<float>(2 * box + 1);
  for (int pass = 0; pass < 3; ++pass)
  {
    for (int y = 0; y < h; ++y)
    {
      const float* row = &a[static_cast<size_t>(y) * w];
      float* out = &tmp[static_cast<size_t>(y) * w];
      // The running sum starts on the window centred at x = 0. Samples outside the image count as
      // zero, so coverage fades towards the edges.
      float sum = 0.f;
      for (int k = -box; k <= box; ++k)
        sum += (k >= 0 && k < w) ? row[k] : 0.f;
      for (int x = 0; x < w; ++x)
      {
        out[x] = sum * norm;
        const int add = x + box + 1, sub = x - box;
        // The window slides right by one: the sample entering on the right is added and the one
        // leaving on the left is subtracted, so each output costs constant time whatever the box
        // size.
        sum += (add < w ? row[add] : 0.f) - (sub >= 0 ? row[sub] : 0.f);
      }
    }
    // The same running-window average, down each column of tmp.
    for (int x = 0; x < w; ++x)
    {
      float sum = 0.f;
      for (int k = -box; k <= box; ++k)
        sum += (k >= 0 && k < h) ? tmp[static_cast<size_t>(k) * w + x] : 0.f;
      for (int y = 0; y < h; ++y)
      {
        a[static_cast<size_t>(y) * w + x] = sum * norm;
        const int add = y + box + 1, sub = y - box;
        sum += (add < h ? tmp[static_cast<size_t>(add) * w + x] : 0.f) -
               (sub >= 0 ? tmp[static_cast<size_t>(sub) * w + x] : 0.f);
      }
    }
  }
}

// Some libraries the drawing rests on cannot leave the process and come back: librsvg registers its GLib
// object types once per process (a second load aborts on the next picture), and pixman fills tables in its
// load-time constructor that would be stranded. Keeping both loaded for the life of the process lets a host
// unload and reload the plug-in.
[[gnu::constructor]] void KeepDrawingLibrariesLoaded()
{
  // RTLD_NOLOAD only adds a reference when the library is already in the process, and
  // RTLD_NODELETE keeps it there. If a library is not loaded, dlopen returns null and nothing
  // changes. The constructor attribute runs this when this object is loaded.
  for (const char* lib : {"librsvg-2.so.2", "libpixman-1.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

/** The surface of a layer this back-end made (null for none). */
cairo_surface_t* LayerSurface(const ILayer* layer) noexcept
{
  // The cast holds for layers made here, because StartLayer and ApplyLayerDropShadow always store
  // a CairoBitmap.
  const APIBitmap* bitmap = layer ? layer->GetBitmap() : nullptr;
  return bitmap ? static_cast<const CairoBitmap*>(bitmap)->Surface() : nullptr;
}

} // namespace

IGraphicsCairo::IGraphicsCairo(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphics(dlg, w, h, fps, scale)
{
}

// Open layers are ended first, so each layer context is destroyed and mContext is the frame's own
// before it is destroyed. Destroying a font face drops this object's reference; the FT_Face goes
// through ReleaseFace when Cairo frees the last one.
IGraphicsCairo::~IGraphicsCairo()
{
  while (!mLayerStack.empty())
    EndLayer();
  if (mContext)
    cairo_destroy(mContext);
  if (mImage)
    cairo_surface_destroy(mImage);
  for (auto& [id, face] : mFonts)
    cairo_font_face_destroy(face);
}

// ---- resources

bool IGraphicsCairo::LoadFontFile(const char* fontID, const std::string& path)
{
  // FT_New_Face uses the shared library, so it runs under the mutex. The lock is released before
  // Cairo is called, because ReleaseFace takes the same mutex.
  FT_Face face = nullptr;
  {
    std::lock_guard<std::mutex> lock(gFreeTypeMutex);
    FT_Library lib = FreeType();
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &face) != 0)
      return false;
  }
  // Attaching ReleaseFace as user data ties the FT_Face's lifetime to the Cairo font face.
  cairo_font_face_t* cff = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_status(cff) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(cff, &kFaceKey, face, ReleaseFace) != CAIRO_STATUS_SUCCESS)
  {
    // When either step fails, no destructor is attached: the status check short-circuits before
    // set_user_data, or set_user_data itself failed. So the face is released here by hand.
    cairo_font_face_destroy(cff);
    ReleaseFace(face);
    return false;
  }
  // A second load under the same ID drops the older face's reference and stores the new one.
  auto [it, inserted] = mFonts.emplace(fontID, cff);
  if (!inserted)
  {
    cairo_font_face_destroy(it->second);
    it->second = cff;
  }
  return true;
}

cairo_font_face_t* IGraphicsCairo::FindFont(const char* fontID) const
{
  // A null ID is looked up as an empty string. Returns null when no font was loaded under that ID.
  auto it = mFonts.find(fontID ? fontID : "");
  return it == mFonts.end() ? nullptr : it->second;
}

ISVG IGraphicsCairo::LoadSVGFile(const std::string& path, float dpi)
{
  GError* error = nullptr;
  // A file that cannot be read or parsed gives a default-constructed ISVG, which DrawSVG skips as
  // invalid.
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle)
  {
    if (error)
      g_error_free(error);
    return {};
  }
  auto document = std::make_shared<const CairoSVG>(handle);
  // A non-positive dpi falls back to 72.
  rsvg_handle_set_dpi(handle, dpi > 0.f ? dpi : 72.0);
  double w = 0., h = 0.;
  // When the document gives no size that converts to pixels, the viewBox size is used. Without
  // either, w and h stay 0, and DrawSVG then fits the picture to whatever bounds it is drawn in.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h))
  {
    gboolean hasW = FALSE, hasH = FALSE, hasViewBox = FALSE;
    RsvgLength lw, lh;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
    if (hasViewBox)
    {
      w = viewBox.width;
      h = viewBox.height;
    }
  }
  return ISVG(std::move(document), static_cast<float>(w), static_cast<float>(h));
}

// ---- frames

void IGraphicsCairo::DiscardImage()
{
  // The next BeginFrame makes an image at the new WindowWidth() x WindowHeight().
  if (mImage)
  {
    cairo_surface_destroy(mImage);
    mImage = nullptr;
  }
}

void IGraphicsCairo::BeginFrame(const IRECT* clip)
{
  if (!mImage)
  {
    // The image is in window pixels, and its device scale maps design coordinates onto it.
    // Example: 400x300 at scale 2 gives an 800x600 image, with design point (10, 10) at pixel (20,
    // 20).
    mImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WindowWidth(), WindowHeight());
    cairo_surface_set_device_scale(mImage, GetDrawScale(), GetDrawScale());
  }
  // A new context for each frame, destroyed in EndFrame, so no drawing state carries over between
  // frames.
  mContext = cairo_create(mImage);
  ApplyFontOptions(mContext);
  // Kept so that PathClipRegion can restore the frame's limit after resetting the clip.
  mFrameClip = clip ? std::optional<IRECT>(*clip) : std::nullopt;
  if (clip)
    ClipTo(*clip);
  // The SOURCE operator replaces the pixels inside the clip with opaque black instead of blending
  // onto the last frame; OVER is then restored for the controls.
  cairo_set_source_rgba(mContext, 0., 0., 0., 1.);
  cairo_set_operator(mContext, CAIRO_OPERATOR_SOURCE);
  cairo_paint(mContext);
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
}

void IGraphicsCairo::EndFrame()
{
  // Layers a control left open are closed, so that mContext is the frame context again before it
  // is destroyed.
  while (!mLayerStack.empty())
    EndLayer();
  cairo_destroy(mContext);
  mContext = nullptr;
  // Flushed so that direct reads of the pixel data (GetPixel) see every pending drawing operation.
  cairo_surface_flush(mImage);
}

void IGraphicsCairo::SaveDrawState()
{
  cairo_save(mContext);
}

void IGraphicsCairo::RestoreDrawState()
{
  cairo_restore(mContext);
  // The current path is not part of Cairo's saved state, so it is cleared here as well; otherwise
  // one control's unfinished path would carry into the next control.
  cairo_new_path(mContext);
}

int IGraphicsCairo::ImageWidth() const noexcept
{
  return mImage ? cairo_image_surface_get_width(mImage) : 0;
}

int IGraphicsCairo::ImageHeight() const noexcept
{
  return mImage ? cairo_image_surface_get_height(mImage) : 0;
}

IColor IGraphicsCairo::GetPixel(int x, int y) const
{
  // Coordinates are device pixels; anything outside the image, or no image at all, reads as
  // transparent.
  if (!mImage || x < 0 || y < 0 || x >= ImageWidth() || y >= ImageHeight())
    return COLOR_TRANSPARENT;
  const unsigned char* data = cairo_image_surface_get_data(mImage);
  const int stride = cairo_image_surface_get_stride(mImage);
  uint32_t px;
  // ARGB32 stores each pixel as a native-endian 32-bit word. Reading the whole word lets the
  // shifts pick out A, R, G and B on any byte order.
  std::memcpy(&px, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
  const int a = static_cast<int>(px >> 24);
  if (a == 0)
    return COLOR_TRANSPARENT;
  // Cairo stores premultiplied colour; dividing by alpha with rounding recovers straight alpha.
  // Example: a = 128 with stored red 64 gives (16320 + 64) / 128 = 128.
  auto unmul = [a](uint32_t c) { return static_cast<int>((c * 255 + a / 2) / a); };
  return {a, unmul((px >> 16) & 0xff), unmul((px >> 8) & 0xff), unmul(px & 0xff)};
}

bool IGraphicsCairo::WritePNG(const char* path) const
{
  return mImage && path && cairo_surface_write_to_png(mImage, path) == CAIRO_STATUS_SUCCESS;
}

// ---- drawing

void IGraphicsCairo::SetSourceColor(const IColor& color, const IBlend* blend)
{
  // Alpha is clamped to 0..255, then scaled by the blend's weight. The colour channels are passed
  // as they are.
  cairo_set_source_rgba(mContext, color.R / 255., color.G / 255., color.B / 255.,
                        std::clamp(color.A, 0, 255) / 255. * BlendWeight(blend));
  SetBlendMode(blend);
}

void IGraphicsCairo::SetBlendMode(const IBlend* blend)
{
  cairo_operator_t op = CAIRO_OPERATOR_OVER;
  // Clobber replaces the destination and Add sums into it; every other method composites OVER.
  if (blend && blend->mMethod == EBlend::Clobber)
    op = CAIRO_OPERATOR_SOURCE;
  else if (blend && blend->mMethod == EBlend::Add)
    op = CAIRO_OPERATOR_ADD;
  cairo_set_operator(mContext, op);
}

void IGraphicsCairo::SetSourcePattern(const IPattern& pattern, const IBlend* blend)
{
  const double w = BlendWeight(blend);
  // A solid pattern, or a gradient without stops, falls back to a flat fill in its start colour.
  if (pattern.mType == EPatternType::Solid || pattern.mStops.empty())
  {
    SetSourceColor(pattern.GetStartColor(), blend);
    return;
  }
  cairo_pattern_t* p =
      pattern.mType == EPatternType::Linear
          ? cairo_pattern_create_linear(pattern.x1, pattern.y1, pattern.x2, pattern.y2)
          : cairo_pattern_create_radial(pattern.x1, pattern.y1, 0., pattern.x1, pattern.y1, pattern.r);
  for (const IColorStop& s : pattern.mStops)
  {
    const IColor& c = s.mColor;
    cairo_pattern_add_color_stop_rgba(p, s.mOffset, c.R / 255., c.G / 255., c.B / 255.,
                                      std::clamp(c.A, 0, 255) / 255. * w);
  }
  // PAD holds the end colours beyond the gradient's ends instead of leaving them transparent.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_set_source(mContext, p);
  // cairo_set_source takes its own reference, so the pattern can be released here.
  cairo_pattern_destroy(p);
  SetBlendMode(blend);
}

void IGraphicsCairo::Stroke(float thickness, const IStrokeOptions& options)
{
  cairo_set_line_width(mContext, thickness);
  cairo_set_miter_limit(mContext, options.mMiterLimit);
  cairo_set_line_cap(mContext, options.mCapOption == ELineCap::Round    ? CAIRO_LINE_CAP_ROUND
                               : options.mCapOption == ELineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                        : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(mContext, options.mJoinOption == ELineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                : options.mJoinOption == ELineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                          : CAIRO_LINE_JOIN_MITER);
  // With no dash, any dash set by an earlier stroke in the same drawing state is cleared.
  if (options.mDash.mCount > 0)
  {
    double dashes[8];
    for (int i = 0; i < options.mDash.mCount; ++i)
      dashes[i] = options.mDash.mArray[static_cast<size_t>(i)];
    cairo_set_dash(mContext, dashes, options.mDash.mCount, options.mDash.mOffset);
  }
  else
    cairo_set_dash(mContext, nullptr, 0, 0.);
  // Preserve keeps the path after stroking, so it can be filled or stroked again.
  if (options.mPreserve)
    cairo_stroke_preserve(mContext);
  else
    cairo_stroke(mContext);
}

void IGraphicsCairo::FillPath(const IColor& color, const IBlend* blend)
{
  SetSourceColor(color, blend);
  cairo_fill(mContext);
}

void IGraphicsCairo::StrokePath(const IColor& color, const IBlend* blend, float thickness,
                                const IStrokeOptions& options)
{
  SetSourceColor(color, blend);
  Stroke(thickness, options);
}

void IGraphicsCairo::TrianglePath(float x1, float y1, float x2, float y2, float x3, float y3)
{
  // Starts a fresh path, so callers need no separate clear.
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  cairo_line_to(mContext, x3, y3);
  cairo_close_path(mContext);
}

void IGraphicsCairo::ClipTo(const IRECT& r)
{
  // The rectangle is added to the current path, and cairo_clip consumes that path. Callers
  // therefore start from an empty path.
  PathRect(r);
  cairo_clip(mContext);
}

void IGraphicsCairo::FillRect(const IColor& color, const IRECT& r, const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  PathRect(r);
  FillPath(color, blend);
}

void IGraphicsCairo::DrawRect(const IColor& color, const IRECT& r, const IBlend* blend, float thickness,
                              const IStrokeOptions& options)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  PathRect(r);
  StrokePath(color, blend, thickness, options);
}

void IGraphicsCairo::PathRoundRect(const IRECT& r, float cornerRadius)
{
  if (!mContext)
    return;
  // The radius is clamped to half the shorter side. Example: a 100x20 rectangle asked for radius
  // 15 gets 10, so its ends become semicircles.
  const double rad = std::clamp(static_cast<double>(cornerRadius), 0., 0.5 * std::min(r.W(), r.H()));
  if (rad <= 0.)
  {
    PathRect(r);
    return;
  }
  // A new sub-path, so that no line joins the previous point to the first arc. The four arcs run
  // clockwise from the top-right corner.
  cairo_new_sub_path(mContext);
  cairo_arc(mContext, r.R - rad, r.T + rad, rad, -0.5 * kPi, 0.);
  cairo_arc(mContext, r.R - rad, r.B - rad, rad, 0., 0.5 * kPi);
  cairo_arc(mContext, r.L + rad, r.B - rad, rad, 0.5 * kPi, kPi);
  cairo_arc(mContext, r.L + rad, r.T + rad, rad, kPi, 1.5 * kPi);
  cairo_close_path(mContext);
}

void IGraphicsCairo::FillRoundRect(const IColor& color, const IRECT& r, float cornerRadius,
                                   const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  PathRoundRect(r, cornerRadius);
  FillPath(color, blend);
}

void IGraphicsCairo::DrawRoundRect(const IColor& color, const IRECT& r, float cornerRadius,
                                   const IBlend* blend, float thickness, const IStrokeOptions& options)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  PathRoundRect(r, cornerRadius);
  StrokePath(color, blend, thickness, options);
}

void IGraphicsCairo::FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend)
{
  if (!mContext || r <= 0.f)
    return;
  cairo_new_path(mContext);
  cairo_arc(mContext, cx, cy, r, 0., 2. * kPi);
  FillPath(color, blend);
}

void IGraphicsCairo::DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend,
                                float thickness, const IStrokeOptions& options)
{
  if (!mContext || r <= 0.f)
    return;
  cairo_new_path(mContext);
  cairo_arc(mContext, cx, cy, r, 0., 2. * kPi);
  StrokePath(color, blend, thickness, options);
}

void IGraphicsCairo::FillEllipse(const IColor& color, const IRECT& r, const IBlend* blend)
{
  if (!mContext || r.Empty())
    return;
  cairo_new_path(mContext);
  // The unit circle is recorded under a scale that turns it into the ellipse. The restore drops
  // that scale before filling, while the path itself stays, so stroke and fill settings are not
  // distorted.
  cairo_save(mContext);
  cairo_translate(mContext, r.MW(), r.MH());
  cairo_scale(mContext, 0.5 * r.W(), 0.5 * r.H());
  cairo_arc(mContext, 0., 0., 1., 0., 2. * kPi);
  cairo_restore(mContext);
  FillPath(color, blend);
}

void IGraphicsCairo::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                                  float y3, const IBlend* blend)
{
  if (!mContext)
    return;
  TrianglePath(x1, y1, x2, y2, x3, y3);
  FillPath(color, blend);
}

void IGraphicsCairo::DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                                  float y3, const IBlend* blend, float thickness,
                                  const IStrokeOptions& options)
{
  if (!mContext)
    return;
  TrianglePath(x1, y1, x2, y2, x3, y3);
  StrokePath(color, blend, thickness, options);
}

void IGraphicsCairo::DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                              const IBlend* blend, float thickness, const IStrokeOptions& options)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  StrokePath(color, blend, thickness, options);
}

void IGraphicsCairo::DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                             const IBlend* blend, float thickness, const IStrokeOptions& options)
{
  // !(a2 > a1) rejects equal angles, reversed angles and NaN alike.
  if (!mContext || !(a2 > a1) || !IsDrawableArc(r, a1, a2))
    return;
  cairo_new_path(mContext);
  cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  StrokePath(color, blend, thickness, options);
}

void IGraphicsCairo::FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                             const IBlend* blend)
{
  if (!mContext || !(a2 > a1) || !IsDrawableArc(r, a1, a2))
    return;
  cairo_new_path(mContext);
  // Starting at the centre and closing the path makes a pie sector rather than a chord.
  cairo_move_to(mContext, cx, cy);
  cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  cairo_close_path(mContext);
  FillPath(color, blend);
}

void IGraphicsCairo::DrawRadialLine(const IColor& color, float cx, float cy, float angle, float rMin,
                                    float rMax, const IBlend* blend, float thickness,
                                    const IStrokeOptions& options)
{
  // Example: angle 90 maps to Cairo angle 0, so c = 1 and s = 0, and the line runs right from (cx
  // + rMin, cy) to (cx + rMax, cy).
  const double a = ToCairoAngle(angle);
  const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  DrawLine(color, cx + rMin * c, cy + rMin * s, cx + rMax * c, cy + rMax * s, blend, thickness, options);
}

void IGraphicsCairo::DrawText(const IText& text, const char* str, const IRECT& box, const IBlend* blend)
{
  if (!mContext || !str || !*str || text.mSize <= 0.f)
    return;
  // Saved so that the font choice and any rotation end with this call.
  cairo_save(mContext);
  if (cairo_font_face_t* face = FindFont(text.mFont))
    cairo_set_font_face(mContext, face);
  else
    cairo_select_font_face(mContext, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(mContext, text.mSize);
  cairo_font_extents_t fe;
  cairo_text_extents_t te;
  cairo_font_extents(mContext, &fe);
  cairo_text_extents(mContext, str, &te);
  double x = box.L;
  if (text.mAlign == EAlign::Center)
    x = box.MW() - 0.5 * te.x_advance;
  else if (text.mAlign == EAlign::Far)
    x = box.R - te.x_advance;
  // The baseline is placed so that the line between ascent and descent is centred. Example: box
  // centre 50, ascent 12, descent 4 gives baseline 54.
  double y = box.MH() + 0.5 * (fe.ascent - fe.descent);
  if (text.mVAlign == EVAlign::Top)
    y = box.T + fe.ascent;
  else if (text.mVAlign == EVAlign::Bottom)
    y = box.B - fe.descent;
  // Turns the text about the box centre; positive degrees turn clockwise on the y-down screen.
  if (text.mAngle != 0.f)
  {
    cairo_translate(mContext, box.MW(), box.MH());
    cairo_rotate(mContext, text.mAngle * kPi / 180.);
    cairo_translate(mContext, -box.MW(), -box.MH());
  }
  cairo_new_path(mContext);
  cairo_move_to(mContext, x, y);
  SetSourceColor(text.mFGColor, blend);
  cairo_show_text(mContext, str);
  cairo_restore(mContext);
}

float IGraphicsCairo::MeasureText(const IText& text, const char* str, IRECT& bounds)
{
  // A private 1x1 scratch context lets text be measured outside a frame, when mContext is null.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  ApplyFontOptions(cr);
  if (cairo_font_face_t* face = FindFont(text.mFont))
    cairo_set_font_face(cr, face);
  else
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, text.mSize);
  cairo_font_extents_t fe;
  // Zero-initialised, so a null or empty string measures as width 0.
  cairo_text_extents_t te{};
  cairo_font_extents(cr, &fe);
  if (str && *str)
    cairo_text_extents(cr, str, &te);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  const float w = static_cast<float>(te.x_advance);
  const float h = static_cast<float>(fe.height);
  const float cx = bounds.MW(), cy = bounds.MH();
  // Example: bounds centred at (50, 20) with w = 40 and h = 16 become (30, 12, 70, 28).
  bounds = IRECT(cx - 0.5f * w, cy - 0.5f * h, cx + 0.5f * w, cy + 0.5f * h);
  return w;
}

void IGraphicsCairo::DrawData(const IColor& color, const IRECT& area, float* heights, int count,
                              float* positions, const IBlend* blend, float thickness, bool fill)
{
  // With more than one point, positions is required. Point 0 always sits at area.L, so
  // positions[0] is never read.
  if (!mContext || !heights || count < 1 || (count > 1 && !positions))
    return;
  const float w = area.W(), h = area.H();
  cairo_new_path(mContext);
  bool started = false;
  double firstX = 0., lastX = 0.;
  for (int i = 0; i < count; ++i)
  {
    // Positions and heights are fractions of the area: 0 is the left or bottom edge and 1 the
    // right or top. Example: area L = 0, B = 100, 200x100, with position 0.5 and height 0.25,
    // gives (100, 75).
    const float x = i == 0 ? area.L : area.L + w * positions[i];
    const float y = area.B - h * heights[i];
    // A point with a coordinate that is not a number is left out: the line joins its neighbours.
    if (std::isnan(x) || std::isnan(y))
      continue;
    // Far beyond the area nothing shows, and Cairo's fixed-point coordinates would wrap around: points out
    // there (infinite ones too) are held at that distance.
    const double cx = std::clamp(static_cast<double>(x), area.L - kDataReach, area.R + kDataReach);
    const double cy = std::clamp(static_cast<double>(y), area.T - kDataReach, area.B + kDataReach);
    if (started)
      cairo_line_to(mContext, cx, cy);
    else
    {
      cairo_move_to(mContext, cx, cy);
      firstX = cx;
      started = true;
    }
    lastX = cx;
  }
  // When every point was NaN, nothing is drawn.
  if (!started)
    return;
  SetSourceColor(color, blend);
  if (fill)
  {
    // The fill closes down to the bottom edge, under the line from the last drawn x back to the
    // first.
    cairo_line_to(mContext, lastX, area.B);
    cairo_line_to(mContext, firstX, area.B);
    cairo_close_path(mContext);
    cairo_fill(mContext);
  }
  else
    Stroke(thickness, IStrokeOptions());
}

void IGraphicsCairo::DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend)
{
  if (!mContext || !svg.IsValid() || bounds.Empty())
    return;
  double w = svg.W(), h = svg.H();
  // A picture without its own size is stretched to the bounds exactly.
  if (!(w > 0.) || !(h > 0.))
  {
    w = bounds.W();
    h = bounds.H();
  }
  // A uniform scale fits the picture inside the bounds, centred. Example: 100x50 in a 200x200 box
  // gives s = 2 and a 200x100 viewport starting 50 down.
  const double s = std::min(bounds.W() / w, bounds.H() / h);
  RsvgRectangle viewport{bounds.MW() - 0.5 * w * s, bounds.MH() - 0.5 * h * s, w * s, h * s};
  cairo_save(mContext);
  // The picture is rendered into a group, so that the blend method and weight apply to it as a
  // whole rather than to each shape in it.
  cairo_push_group(mContext);
  GError* error = nullptr;
  rsvg_handle_render_document(static_cast<const CairoSVG*>(svg.GetDocument())->Handle(), mContext, &viewport,
                              &error);
  if (error)
    g_error_free(error);
  cairo_pop_group_to_source(mContext);
  SetBlendMode(blend);
  cairo_paint_with_alpha(mContext, BlendWeight(blend));
  cairo_restore(mContext);
}

void IGraphicsCairo::PatternFill(const IPattern& pattern, const IRECT& r, const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  PathRect(r);
  SetSourcePattern(pattern, blend);
  cairo_fill(mContext);
}

void IGraphicsCairo::PathClipRegion(const IRECT& r)
{
  if (!mContext)
    return;
  // Back to the frame's own limit (a layer has none but its size), then narrowed to r. The control's saved
  // drawing state ends it.
  cairo_new_path(mContext);
  // Resetting removes every clip, the frame's included, which is why the frame limit is reapplied
  // next.
  cairo_reset_clip(mContext);
  // Inside a layer, the layer surface's own size is the only limit.
  if (mFrameClip && mLayerStack.empty())
    ClipTo(*mFrameClip);
  const bool finite = std::isfinite(r.L) && std::isfinite(r.T) && std::isfinite(r.R) && std::isfinite(r.B);
  // A non-finite or empty r leaves only the frame's limit.
  if (finite && !r.Empty())
    ClipTo(r);
}

void IGraphicsCairo::PathClear()
{
  if (mContext)
    cairo_new_path(mContext);
}

void IGraphicsCairo::PathMoveTo(float x, float y)
{
  if (mContext)
    cairo_move_to(mContext, x, y);
}

void IGraphicsCairo::PathLineTo(float x, float y)
{
  if (mContext)
    cairo_line_to(mContext, x, y);
}

void IGraphicsCairo::PathArc(float cx, float cy, float r, float a1, float a2, EWinding dir)
{
  if (!mContext || !IsDrawableArc(r, a1, a2))
    return;
  if (dir == EWinding::CW)
    cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  else
    cairo_arc_negative(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
}

void IGraphicsCairo::PathClose()
{
  if (mContext)
    cairo_close_path(mContext);
}

void IGraphicsCairo::PathRect(const IRECT& r)
{
  // Adds a closed rectangle to the current path without clearing it first.
  if (mContext)
    cairo_rectangle(mContext, r.L, r.T, r.W(), r.H());
}

void IGraphicsCairo::PathCircle(float cx, float cy, float r)
{
  if (!mContext || r <= 0.f)
    return;
  // A new sub-path, so that no line joins the current point to the circle.
  cairo_new_sub_path(mContext);
  cairo_arc(mContext, cx, cy, r, 0., 2. * kPi);
  cairo_close_path(mContext);
}

void IGraphicsCairo::PathFill(const IPattern& pattern, const IFillOptions& options, const IBlend* blend)
{
  if (!mContext)
    return;
  // The fill rule stays set for later fills until the control's drawing state is restored.
  cairo_set_fill_rule(mContext, options.mFillRule == EFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                        : CAIRO_FILL_RULE_WINDING);
  SetSourcePattern(pattern, blend);
  if (options.mPreserve)
    cairo_fill_preserve(mContext);
  else
    cairo_fill(mContext);
}

void IGraphicsCairo::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options,
                                const IBlend* blend)
{
  if (!mContext)
    return;
  SetSourcePattern(pattern, blend);
  Stroke(thickness, options);
}

// ---- layers

void IGraphicsCairo::StartLayer(IControl* control, const IRECT& r, bool)
{
  if (!mContext)
    return;
  const float scale = GetDrawScale();
  // The layer is sized in device pixels, rounded up and at least 1. Example: 10.3 design pixels
  // wide at scale 2 becomes 21 pixels.
  const int w = std::max(1, static_cast<int>(std::ceil(r.W() * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(r.H() * scale)));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_set_device_scale(s, scale, scale);
  // The frame keeps the outer context, so EndLayer can return to it; the ILayer holds the new
  // surface through a CairoBitmap.
  LayerFrame frame{std::make_unique<ILayer>(std::make_unique<CairoBitmap>(s), r, control, scale), mContext};
  mContext = cairo_create(s);
  ApplyFontOptions(mContext);
  // Translated so that design coordinates land on the layer, with r's top-left corner at its
  // origin.
  cairo_translate(mContext, -r.L, -r.T);
  mLayerStack.push_back(std::move(frame));
}

ILayerPtr IGraphicsCairo::EndLayer()
{
  // Without an open layer there is nothing to end, and null is returned.
  if (mLayerStack.empty())
    return nullptr;
  LayerFrame frame = std::move(mLayerStack.back());
  mLayerStack.pop_back();
  cairo_destroy(mContext);
  mContext = frame.outer;
  // Flushed so that direct pixel reads (the drop shadow) see what was drawn.
  cairo_surface_flush(LayerSurface(frame.layer.get()));
  return std::move(frame.layer);
}

void IGraphicsCairo::ApplyLayerDropShadow(ILayerPtr& layer, const IShadow& shadow)
{
  cairo_surface_t* src = LayerSurface(layer.get());
  if (!src)
    return;
  const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  const int stride = cairo_image_surface_get_stride(src);
  const unsigned char* data = cairo_image_surface_get_data(src);
  const float scale = layer->Scale();

  // The coverage of the layer, blurred, moved and weighted by the opacity.
  std::vector<float> alpha(static_cast<size_t>(w) * h);
  // Only the alpha byte of each premultiplied pixel is kept, as coverage from 0 to 1.
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      uint32_t px;
      std::memcpy(&px, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
      alpha[static_cast<size_t>(y) * w + x] = static_cast<float>(px >> 24) / 255.f;
    }
  }
  // The blur size is in design pixels, so it is scaled to the layer's device pixels.
  BlurAlpha(alpha, w, h, shadow.mBlurSize * scale);

  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  // Flush before writing to the pixel data directly, and mark it dirty afterwards, as Cairo
  // requires for direct access.
  cairo_surface_flush(mask);
  unsigned char* mdata = cairo_image_surface_get_data(mask);
  const int mstride = cairo_image_surface_get_stride(mask);
  const float opacity = std::clamp(shadow.mOpacity, 0.f, 1.f);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      const float a = std::clamp(alpha[static_cast<size_t>(y) * w + x] * opacity, 0.f, 1.f);
      // Rounded to the nearest byte.
      mdata[static_cast<size_t>(y) * mstride + x] = static_cast<unsigned char>(a * 255.f + 0.5f);
    }
  }
  cairo_surface_mark_dirty(mask);

  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_set_device_scale(out, scale, scale);
  // mContext is swapped for a moment so that SetSourcePattern sets the shadow pattern on the new
  // surface's context.
  cairo_t* outer = mContext;
  mContext = cairo_create(out);
  const IRECT& b = layer->Bounds();
  // Design coordinates again, as in StartLayer.
  cairo_translate(mContext, -b.L, -b.T);
  SetSourcePattern(shadow.mPattern, nullptr);
  // The mask's device scale is set so that its pixels cover the same design area as the layer's.
  cairo_surface_set_device_scale(mask, scale, scale);
  // The shadow pattern is painted through the blurred coverage, moved by the offsets in design
  // pixels.
  cairo_mask_surface(mContext, mask, b.L + shadow.mXOffset, b.T + shadow.mYOffset);
  // The layer's own picture is drawn over its shadow.
  if (shadow.mDrawForeground)
  {
    cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(mContext, src, b.L, b.T);
    cairo_paint(mContext);
  }
  cairo_destroy(mContext);
  mContext = outer;
  cairo_surface_destroy(mask);
  cairo_surface_flush(out);
  // The layer now holds the shadow together with any foreground.
  layer->ReplaceBitmap(std::make_unique<CairoBitmap>(out));
}

void IGraphicsCairo::DrawLayer(const ILayerPtr& layer, const IBlend* blend)
{
  cairo_surface_t* surface = LayerSurface(layer.get());
  if (!mContext || !surface)
    return;
  cairo_save(mContext);
  // Placed at the layer's bounds, its top-left corner in design coordinates.
  cairo_set_source_surface(mContext, surface, layer->Bounds().L, layer->Bounds().T);
  SetBlendMode(blend);
  cairo_paint_with_alpha(mContext, BlendWeight(blend));
  cairo_restore(mContext);
}

} // namespace igraphics
} // namespace iplug

#if defined(VC_SANITIZED)
// Fontconfig (reached through Cairo's font handling) keeps caches it never frees; LeakSanitizer reads this
// list in every sanitized program that draws, so only leaks from inside that library are set aside.
extern "C" const char* __lsan_default_suppressions()
{
  // A LeakSanitizer suppression rule, one rule per line.
  return "leak:libfontconfig.so\n";
}
#endif
