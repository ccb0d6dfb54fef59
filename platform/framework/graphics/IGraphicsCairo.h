/*
 * Declares the Cairo implementation of the IGraphics drawing interface: the shape, text, SVG,
 * pattern and path calls that the core issues each frame, plus off-screen layers. Every drawing
 * call works on mContext. That context belongs to the frame, or to the innermost open layer while
 * layers are nested. StartLayer and EndLayer keep a stack of LayerFrame entries, so each layer
 * knows which context to return to. Fonts loaded by ID are kept in mFonts and looked up again when
 * text is drawn or measured.
 */
#pragma once

#include "IGraphics.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The Cairo handle types are forward-declared as their opaque structs, so code including this
// header does not also need the Cairo headers.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace iplug
{
namespace igraphics
{

/** The Cairo drawing back-end: draws into an ARGB image at the draw scale (device scale set on the image, so
 * every operation takes design coordinates). Fonts through FreeType, SVG pictures through librsvg. Platform
 * surfaces derive from it. UI thread. */
class IGraphicsCairo : public IGraphics
{
public:
  // w and h are handed on with fps and scale to the IGraphics base; the image itself is not
  // created here, as ImageSurface stays null until the first frame.
  IGraphicsCairo(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsCairo() override;

  int ImageWidth() const noexcept override;
  int ImageHeight() const noexcept override;
  IColor GetPixel(int x, int y) const override;
  bool WritePNG(const char* path) const override;

  // The defaults repeat the core's, so calls through a platform surface's type read the same.
  void FillRect(const IColor& color, const IRECT& r, const IBlend* blend = nullptr) override;
  void DrawRect(const IColor& color, const IRECT& r, const IBlend* blend = nullptr, float thickness = 1.f,
                const IStrokeOptions& options = IStrokeOptions()) override;
  void FillRoundRect(const IColor& color, const IRECT& r, float cornerRadius = 5.f,
                     const IBlend* blend = nullptr) override;
  void DrawRoundRect(const IColor& color, const IRECT& r, float cornerRadius = 5.f,
                     const IBlend* blend = nullptr, float thickness = 1.f,
                     const IStrokeOptions& options = IStrokeOptions()) override;
  void FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend = nullptr) override;
  void DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend = nullptr,
                  float thickness = 1.f, const IStrokeOptions& options = IStrokeOptions()) override;
  void FillEllipse(const IColor& color, const IRECT& r, const IBlend* blend = nullptr) override;
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* blend = nullptr) override;
  void DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* blend = nullptr, float thickness = 1.f,
                    const IStrokeOptions& options = IStrokeOptions()) override;
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* blend = nullptr,
                float thickness = 1.f, const IStrokeOptions& options = IStrokeOptions()) override;
  void DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
               const IBlend* blend = nullptr, float thickness = 1.f,
               const IStrokeOptions& options = IStrokeOptions()) override;
  void FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
               const IBlend* blend = nullptr) override;
  void DrawRadialLine(const IColor& color, float cx, float cy, float angle, float rMin, float rMax,
                      const IBlend* blend = nullptr, float thickness = 1.f,
                      const IStrokeOptions& options = IStrokeOptions()) override;
  void DrawText(const IText& text, const char* str, const IRECT& box, const IBlend* blend = nullptr) override;
  // Returns a width and writes the text's extent into bounds, which is why bounds is taken by
  // non-const reference.
  float MeasureText(const IText& text, const char* str, IRECT& bounds) override;
  void DrawData(const IColor& color, const IRECT& area, float* heights, int count, float* positions,
                const IBlend* blend = nullptr, float thickness = 1.f, bool fill = false) override;
  void DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend = nullptr) override;
  void PatternFill(const IPattern& pattern, const IRECT& r, const IBlend* blend = nullptr) override;
  void PathClipRegion(const IRECT& r = IRECT()) override;

  void PathClear() override;
  void PathMoveTo(float x, float y) override;
  void PathLineTo(float x, float y) override;
  // dir defaults to clockwise winding, so arcs added to a path without a direction sweep from a1
  // to a2 in that sense.
  void PathArc(float cx, float cy, float r, float a1, float a2, EWinding dir = EWinding::CW) override;
  void PathClose() override;
  void PathRect(const IRECT& r) override;
  void PathRoundRect(const IRECT& r, float cornerRadius) override;
  void PathCircle(float cx, float cy, float r) override;
  void PathFill(const IPattern& pattern, const IFillOptions& options = IFillOptions(),
                const IBlend* blend = nullptr) override;
  void PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options = IStrokeOptions(),
                  const IBlend* blend = nullptr) override;

  // Opens a layer of size r; the context in use at this point is kept in a LayerFrame on
  // mLayerStack, so later drawing goes into the layer until EndLayer.
  void StartLayer(IControl* control, const IRECT& r, bool cacheable = false) override;
  // Closes the innermost layer opened by StartLayer and hands it back; calls must pair with
  // StartLayer in nested order, as each pop restores the previous entry's outer context.
  ILayerPtr EndLayer() override;
  void ApplyLayerDropShadow(ILayerPtr& layer, const IShadow& shadow) override;
  void DrawLayer(const ILayerPtr& layer, const IBlend* blend = nullptr) override;

protected:
  // clip limits the repaint to part of the image; its value is what mFrameClip records for the
  // rest of the frame.
  void BeginFrame(const IRECT* clip) override;
  void EndFrame() override;
  // Save and restore must pair up within a frame, since the draw state they cover lives on the
  // current context.
  void SaveDrawState() override;
  void RestoreDrawState() override;
  void DiscardImage() override;
  bool LoadFontFile(const char* fontID, const std::string& path) override;
  ISVG LoadSVGFile(const std::string& path, float dpi) override;

  /** The image the frames are drawn into (null before the first frame and after a resize). */
  cairo_surface_t* ImageSurface() const noexcept { return mImage; }

private:
  // Looks fontID up among the faces that LoadFontFile has added to mFonts.
  cairo_font_face_t* FindFont(const char* fontID) const;
  // The shared helpers below take the optional blend, so every public drawing call applies colour,
  // blend mode and stroke settings the same way.
  void SetSourceColor(const IColor& color, const IBlend* blend);
  void SetBlendMode(const IBlend* blend);
  void SetSourcePattern(const IPattern& pattern, const IBlend* blend);
  void Stroke(float thickness, const IStrokeOptions& options);
  // FillPath and StrokePath paint whatever path the public shape calls have built on mContext just
  // before.
  void FillPath(const IColor& color, const IBlend* blend);
  void StrokePath(const IColor& color, const IBlend* blend, float thickness, const IStrokeOptions& options);
  // Builds the closed three-point path that FillTriangle and DrawTriangle then fill or stroke.
  void TrianglePath(float x1, float y1, float x2, float y2, float x3, float y3);
  /** Narrows the clip to r; the current path is used up. */
  void ClipTo(const IRECT& r);

  cairo_surface_t* mImage = nullptr;
  cairo_t* mContext = nullptr; // the frame's (or the innermost layer's) context while drawing

  // Pairs an open layer with the context that was current when it started, so ending the layer can
  // switch mContext back to the right target.
  struct LayerFrame
  {
    ILayerPtr layer;
    cairo_t* outer;
  };
  std::vector<LayerFrame> mLayerStack;
  // The area the frame repaints (design coordinates), when it is not the whole image.
  std::optional<IRECT> mFrameClip;

  // Keyed by font ID; loading the same ID again lands on the same map entry.
  std::map<std::string, cairo_font_face_t*> mFonts;
};

} // namespace igraphics
} // namespace iplug
