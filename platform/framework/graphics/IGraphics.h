#pragma once

#include "IBlend.h"
#include "IColor.h"
#include "IControl.h"
#include "IFillOptions.h"
#include "IGEditorDelegate.h"
#include "IGraphicsConstants.h"
#include "ILayer.h"
#include "IMouseMod.h"
#include "IPattern.h"
#include "IPopupMenu.h"
#include "IRECT.h"
#include "ISVG.h"
#include "IShadow.h"
#include "IStrokeOptions.h"
#include "IText.h"

#include "../WDL_String.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace iplug
{
namespace igraphics
{

class ICornerResizerControl;
class MessageBoxOverlay;
class PopupMenuOverlay;
class TextEntryOverlay;

/** The editor's drawing surface: owns the controls, draws them with Cairo into an image at the draw scale,
 * routes input to them and offers menus, text entry and prompts. Platform surfaces derive from it. Every call
 * is made on the UI thread. */
class IGraphics : public IEditorSink
{
public:
  /** Replaces the file prompt (tests, hosts): returns true when a file was chosen and fileName/dir are set.
   */
  using PromptForFileFunc =
      std::function<bool(WDL_String& fileName, WDL_String& dir, EFileAction action, const char* ext)>;
  using MessageBoxFunc =
      std::function<EMsgBoxResult(const char* text, const char* caption, EMsgBoxType type)>;

  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphics() override;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // Size and scale.
  int Width() const noexcept { return mWidth; }
  int Height() const noexcept { return mHeight; }
  int WindowWidth() const noexcept;
  int WindowHeight() const noexcept;
  float GetDrawScale() const noexcept { return mDrawScale; }
  int FPS() const noexcept { return mFPS; }
  IRECT GetBounds() const noexcept
  {
    return {0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)};
  }
  /** Sets the design size and draw scale; the platform window follows. */
  void Resize(int w, int h, float scale);
  void SetDrawScale(float scale) { Resize(mWidth, mHeight, scale); }
  IGEditorDelegate* GetDelegate() const noexcept { return &mDelegate; }

  // Platform window (UI thread). The headless surface has none.
  virtual bool OpenWindow(void* parent);
  virtual void CloseWindow();
  virtual bool WindowIsOpen() const noexcept { return mWindowOpen; }

  // Controls.
  IControl* AttachControl(IControl* control, int ctrlTag = -1, const char* group = "");
  void AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode = EUIResizerMode::Scale,
                           bool layoutOnResize = false);
  void AttachPanelBackground(const IPattern& pattern);
  IControl* GetControlWithTag(int tag) const noexcept;
  int NControls() const noexcept { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const noexcept;
  IControl* GetBackgroundControl() const noexcept { return mBackground.get(); }
  ICornerResizerControl* GetCornerResizer() const noexcept { return mCornerResizer.get(); }
  EUIResizerMode GetResizerMode() const noexcept { return mResizerMode; }
  bool GetLayoutOnResize() const noexcept { return mLayoutOnResize; }
  void RemoveAllControls();
  /** Every attached control, panel first and resizer last (drawing order). */
  void ForAllControls(const std::function<void(IControl&)>& func) const;
  void SetAllControlsDirty();
  /** Marks the control whose values are being sent to the plug-in (null when done). */
  void SetSendingControl(const IControl* control) noexcept { mSendingControl = control; }
  /** Brings the other controls bound to paramIdx to value, without sending. */
  void UpdatePeers(const IControl& source, int paramIdx, double normalizedValue);

  // IEditorSink
  void SetControlValueFromDelegate(int paramIdx, double normalizedValue) override;

  // Resources.
  /** Folder that relative font and picture names are read from. */
  void SetResourcePath(const char* dir) { mResourcePath = dir ? dir : ""; }
  const char* GetResourcePath() const noexcept { return mResourcePath.c_str(); }
  bool LoadFont(const char* fontID, const char* fileName);
  ISVG LoadSVG(const char* fileName, const char* units = "px", float dpi = 72.f);

  // User interface services.
  void EnableTooltips(bool enable);
  bool TooltipsEnabled() const noexcept { return mTooltipsEnabled; }
  void EnableMouseOver(bool enable) noexcept { mMouseOverEnabled = enable; }
  bool MouseOverEnabled() const noexcept { return mMouseOverEnabled; }
  void SetMouseCursor(ECursor cursor);
  ECursor GetMouseCursor() const noexcept { return mCursor; }
  void HideMouseCursor(bool hide);
  bool IsCursorHidden() const noexcept { return mCursorHidden; }
  const char* GetTooltip() const noexcept { return mTooltip.c_str(); }

  void CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx = 0);
  void CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str = "",
                       int valIdx = 0);
  void PromptUserInput(IControl& control, const IRECT& bounds, int valIdx = 0);
  bool IsPopupMenuOpen() const noexcept { return static_cast<bool>(mPopup); }
  bool IsTextEntryOpen() const noexcept { return static_cast<bool>(mTextEntry); }
  /** The control a text entry is open for, or null. */
  const IControl* GetTextEntryControl() const noexcept;
  /** The menu that is open (null when none). */
  const IPopupMenu* GetOpenPopupMenu() const noexcept;
  IRECT GetPopupMenuItemRect(int itemIdx) const noexcept;

  /** Through the seam, else the desktop's dialog program (returns its answer), else drawn in the editor: then
   * the call returns kNoResult at once and the completion runs when the box is closed. */
  EMsgBoxResult ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                               std::function<void(EMsgBoxResult)> completion = nullptr);
  bool IsMessageBoxOpen() const noexcept { return static_cast<bool>(mMessageBox); }
  /** The OK button of a message box drawn in the editor (empty when none is open). */
  IRECT GetMessageBoxButtonRect() const noexcept;
  void PromptForFile(WDL_String& fileName, WDL_String& dir, EFileAction action = EFileAction::Open,
                     const char* ext = "");
  void SetPromptForFileFunc(PromptForFileFunc func) { mPromptForFileFunc = std::move(func); }
  void SetMessageBoxFunc(MessageBoxFunc func) { mMessageBoxFunc = std::move(func); }

  // Input in design coordinates, as the platform surface reports it.
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
  /** The pointer moved with no button held. */
  void OnMouseOver(float x, float y, const IMouseMod& mod);
  /** The pointer left the window. */
  void OnMouseOut();
  /** A key; text carries the typed characters for EKey::Text. Returns true when used. */
  bool OnKeyDown(EKey key, const char* text = "");
  /** The topmost control that takes the mouse at (x, y), or null. */
  IControl* GetMouseControl(float x, float y) const noexcept;
  IControl* GetCapturedControl() const noexcept { return mCapture; }

  // Frames.
  /** True when something must be drawn. */
  bool IsDirty() const;
  /** Draws every visible control into the image when anything changed (or always with force). Returns true
   * when it drew. */
  bool Draw(bool force = false);
  /** Idle tick of the editor (UI thread): animations and a redraw when needed, then the platform's update. */
  virtual void OnIdleTick();

  // Image access.
  int ImageWidth() const noexcept;
  int ImageHeight() const noexcept;
  /** A device pixel of the last frame, straight alpha; transparent outside. */
  IColor GetPixel(int x, int y) const;
  bool WritePNG(const char* path) const;

  // Drawing (design coordinates; null blend = opaque, default method).
  void FillRect(const IColor& color, const IRECT& r, const IBlend* blend = nullptr);
  void DrawRect(const IColor& color, const IRECT& r, const IBlend* blend = nullptr, float thickness = 1.f,
                const IStrokeOptions& options = IStrokeOptions());
  void FillRoundRect(const IColor& color, const IRECT& r, float cornerRadius = 5.f,
                     const IBlend* blend = nullptr);
  void DrawRoundRect(const IColor& color, const IRECT& r, float cornerRadius = 5.f,
                     const IBlend* blend = nullptr, float thickness = 1.f,
                     const IStrokeOptions& options = IStrokeOptions());
  void FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend = nullptr);
  void DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend = nullptr,
                  float thickness = 1.f, const IStrokeOptions& options = IStrokeOptions());
  void FillEllipse(const IColor& color, const IRECT& r, const IBlend* blend = nullptr);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* blend = nullptr);
  void DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* blend = nullptr, float thickness = 1.f,
                    const IStrokeOptions& options = IStrokeOptions());
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* blend = nullptr,
                float thickness = 1.f, const IStrokeOptions& options = IStrokeOptions());
  void DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
               const IBlend* blend = nullptr, float thickness = 1.f,
               const IStrokeOptions& options = IStrokeOptions());
  void FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
               const IBlend* blend = nullptr);
  void DrawRadialLine(const IColor& color, float cx, float cy, float angle, float rMin, float rMax,
                      const IBlend* blend = nullptr, float thickness = 1.f,
                      const IStrokeOptions& options = IStrokeOptions());
  void DrawText(const IText& text, const char* str, const IRECT& box, const IBlend* blend = nullptr);
  /** Width of str in the text's font; bounds becomes the measured box centred on its old centre. */
  float MeasureText(const IText& text, const char* str, IRECT& bounds);
  void DrawData(const IColor& color, const IRECT& area, float* heights, int count, float* positions,
                const IBlend* blend = nullptr, float thickness = 1.f, bool fill = false);
  void DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend = nullptr);
  void PatternFill(const IPattern& pattern, const IRECT& r, const IBlend* blend = nullptr);

  // Paths.
  void PathClear();
  void PathMoveTo(float x, float y);
  void PathLineTo(float x, float y);
  void PathArc(float cx, float cy, float r, float a1, float a2, EWinding dir = EWinding::CW);
  void PathClose();
  void PathRect(const IRECT& r);
  void PathRoundRect(const IRECT& r, float cornerRadius);
  void PathCircle(float cx, float cy, float r);
  void PathFill(const IPattern& pattern, const IFillOptions& options = IFillOptions(),
                const IBlend* blend = nullptr);
  void PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options = IStrokeOptions(),
                  const IBlend* blend = nullptr);

  // Layers.
  void StartLayer(IControl* control, const IRECT& r, bool cacheable = false);
  ILayerPtr EndLayer();
  void ApplyLayerDropShadow(ILayerPtr& layer, const IShadow& shadow);
  void DrawLayer(const ILayerPtr& layer, const IBlend* blend = nullptr);

protected:
  // Platform hooks (UI thread).
  virtual void PlatformResized() {}
  virtual void PlatformSetCursor(ECursor) {}
  virtual void PlatformHideCursor(bool) {}
  /** A new frame is in the image. */
  virtual void PlatformFrameReady() {}
  /** Runs a dialog program; the default searches the desktop's. */
  virtual bool PlatformPromptForFile(WDL_String& fileName, WDL_String& dir, EFileAction action,
                                     const char* ext);
  /** Shows a message box outside the editor; false when the platform has no way to. */
  virtual bool PlatformMessageBox(const char* text, const char* caption, EMsgBoxType type,
                                  EMsgBoxResult& result);

  cairo_t* Context() const noexcept { return mContext; }
  void* ImageSurface() const noexcept { return mImage; }

  bool mWindowOpen = false;

private:
  void CreateImage();
  /** Draws the control when visible and (without a region) always, else when it meets the region. */
  void DrawControl(IControl& control, const IRECT* region);
  /** Union of where dirty controls were and are; false when nothing is dirty. */
  bool DirtyRegion(IRECT& region) const;
  void CompleteTextEntry(bool confirm);
  void ClosePopupMenu(bool chosen);
  void CloseMessageBox();
  bool ApplyTextToParam(IControl& control, int valIdx, const char* str);
  cairo_font_face_t* FindFont(const char* fontID);
  std::string ResolvePath(const char* fileName) const;
  void SetSourceColor(const IColor& color, const IBlend* blend);
  void SetBlendMode(const IBlend* blend);
  void Stroke(float thickness, const IStrokeOptions& options);
  void FillPath(const IColor& color, const IBlend* blend);
  void StrokePath(const IColor& color, const IBlend* blend, float thickness, const IStrokeOptions& options);
  void TrianglePath(float x1, float y1, float x2, float y2, float x3, float y3);
  void SetSourcePattern(const IPattern& pattern, const IBlend* blend);
  void UpdateTooltip(IControl* control);

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  void* mImage = nullptr; // cairo_surface_t
  cairo_t* mContext = nullptr;

  std::unique_ptr<IControl> mBackground;
  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  EUIResizerMode mResizerMode = EUIResizerMode::Scale;
  bool mLayoutOnResize = false;

  struct LayerFrame
  {
    ILayerPtr layer;
    cairo_t* outer;
  };
  std::vector<LayerFrame> mLayerStack;

  std::map<std::string, cairo_font_face_t*> mFonts;
  std::string mResourcePath;

  const IControl* mSendingControl = nullptr;
  IControl* mCapture = nullptr;
  IControl* mMouseOver = nullptr;
  bool mMouseOverEnabled = false;
  bool mTooltipsEnabled = false;
  std::string mTooltip;
  ECursor mCursor = ECursor::ARROW;
  bool mCursorHidden = false;
  bool mAllDirty = true;

  std::unique_ptr<PopupMenuOverlay> mPopup;
  std::unique_ptr<TextEntryOverlay> mTextEntry;
  std::unique_ptr<MessageBoxOverlay> mMessageBox;
  IPopupMenu mPromptMenu;
  PromptForFileFunc mPromptForFileFunc;
  MessageBoxFunc mMessageBoxFunc;
};

} // namespace igraphics
} // namespace iplug
