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
#include <memory>
#include <string>
#include <vector>

namespace iplug
{
namespace igraphics
{

class ICornerResizerControl;
class MessageBoxOverlay;
class PopupMenuOverlay;
class TextEntryOverlay;

/** The editor's drawing surface: owns the controls, decides what to repaint, routes input to them and offers
 * menus, text entry and prompts. It draws nothing itself: a drawing back-end (IGraphicsCairo) derives from it
 * and implements the drawing operations and the frame hooks below; platform surfaces derive from the
 * back-end. Every call is made on the UI thread.
 *
 * Adding a drawing operation: declare it here as a pure virtual in "Drawing", and override it in the
 * back-end (IGraphicsCairo.h / .cpp). */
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
  int WindowWidth() const noexcept { return ToWindowPixels(mWidth, mDrawScale); }
  int WindowHeight() const noexcept { return ToWindowPixels(mHeight, mDrawScale); }
  /** A design length in window pixels: one rounding for the open window and the size it reopens at. */
  static int ToWindowPixels(int designSize, float scale) noexcept;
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
  /** False when PromptForFile cannot ask (no seam, no dialog program) and would only answer "cancelled". */
  bool CanPromptForFile() const { return mPromptForFileFunc || PlatformCanPromptForFile(); }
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

  // Image access (the last frame, in device pixels).
  virtual int ImageWidth() const noexcept = 0;
  virtual int ImageHeight() const noexcept = 0;
  /** A device pixel of the last frame, straight alpha; transparent outside. */
  virtual IColor GetPixel(int x, int y) const = 0;
  virtual bool WritePNG(const char* path) const = 0;

  // Drawing (design coordinates; null blend = opaque, default method).
  virtual void FillRect(const IColor& color, const IRECT& r, const IBlend* blend = nullptr) = 0;
  virtual void DrawRect(const IColor& color, const IRECT& r, const IBlend* blend = nullptr,
                        float thickness = 1.f, const IStrokeOptions& options = IStrokeOptions()) = 0;
  virtual void FillRoundRect(const IColor& color, const IRECT& r, float cornerRadius = 5.f,
                             const IBlend* blend = nullptr) = 0;
  virtual void DrawRoundRect(const IColor& color, const IRECT& r, float cornerRadius = 5.f,
                             const IBlend* blend = nullptr, float thickness = 1.f,
                             const IStrokeOptions& options = IStrokeOptions()) = 0;
  virtual void FillCircle(const IColor& color, float cx, float cy, float r,
                          const IBlend* blend = nullptr) = 0;
  virtual void DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend = nullptr,
                          float thickness = 1.f, const IStrokeOptions& options = IStrokeOptions()) = 0;
  virtual void FillEllipse(const IColor& color, const IRECT& r, const IBlend* blend = nullptr) = 0;
  virtual void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                            const IBlend* blend = nullptr) = 0;
  virtual void DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                            const IBlend* blend = nullptr, float thickness = 1.f,
                            const IStrokeOptions& options = IStrokeOptions()) = 0;
  virtual void DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                        const IBlend* blend = nullptr, float thickness = 1.f,
                        const IStrokeOptions& options = IStrokeOptions()) = 0;
  /** Strokes clockwise from a1 to a2 (degrees, 0 up). */
  virtual void DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                       const IBlend* blend = nullptr, float thickness = 1.f,
                       const IStrokeOptions& options = IStrokeOptions()) = 0;
  /** Filled sector from the centre, clockwise from a1 to a2. */
  virtual void FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                       const IBlend* blend = nullptr) = 0;
  virtual void DrawRadialLine(const IColor& color, float cx, float cy, float angle, float rMin, float rMax,
                              const IBlend* blend = nullptr, float thickness = 1.f,
                              const IStrokeOptions& options = IStrokeOptions()) = 0;
  virtual void DrawText(const IText& text, const char* str, const IRECT& box,
                        const IBlend* blend = nullptr) = 0;
  /** Width of str in the text's font; bounds becomes the measured box centred on its old centre. */
  virtual float MeasureText(const IText& text, const char* str, IRECT& bounds) = 0;
  /** Where DrawText puts str in box: as wide as its advance and as high as the font's line, placed by the
   * text's alignment (turned text: a square that holds it at any angle). */
  IRECT GetTextBounds(const IText& text, const char* str, const IRECT& box);
  virtual void DrawData(const IColor& color, const IRECT& area, float* heights, int count, float* positions,
                        const IBlend* blend = nullptr, float thickness = 1.f, bool fill = false) = 0;
  virtual void DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend = nullptr) = 0;
  virtual void PatternFill(const IPattern& pattern, const IRECT& r, const IBlend* blend = nullptr) = 0;
  /** Limits what the drawing control draws next, until its drawing ends, to r (within the area being
   * repainted); an empty rectangle lifts that limit again. */
  virtual void PathClipRegion(const IRECT& r = IRECT()) = 0;

  // Paths.
  virtual void PathClear() = 0;
  virtual void PathMoveTo(float x, float y) = 0;
  virtual void PathLineTo(float x, float y) = 0;
  virtual void PathArc(float cx, float cy, float r, float a1, float a2, EWinding dir = EWinding::CW) = 0;
  virtual void PathClose() = 0;
  virtual void PathRect(const IRECT& r) = 0;
  virtual void PathRoundRect(const IRECT& r, float cornerRadius) = 0;
  virtual void PathCircle(float cx, float cy, float r) = 0;
  virtual void PathFill(const IPattern& pattern, const IFillOptions& options = IFillOptions(),
                        const IBlend* blend = nullptr) = 0;
  virtual void PathStroke(const IPattern& pattern, float thickness,
                          const IStrokeOptions& options = IStrokeOptions(),
                          const IBlend* blend = nullptr) = 0;

  // Layers.
  virtual void StartLayer(IControl* control, const IRECT& r, bool cacheable = false) = 0;
  virtual ILayerPtr EndLayer() = 0;
  virtual void ApplyLayerDropShadow(ILayerPtr& layer, const IShadow& shadow) = 0;
  virtual void DrawLayer(const ILayerPtr& layer, const IBlend* blend = nullptr) = 0;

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
  /** Whether PlatformPromptForFile can ask at all; the default looks for the desktop's. */
  virtual bool PlatformCanPromptForFile() const;
  /** Shows a message box outside the editor; false when the platform has no way to. */
  virtual bool PlatformMessageBox(const char* text, const char* caption, EMsgBoxType type,
                                  EMsgBoxResult& result);

  // Drawing back-end hooks (UI thread), besides the drawing operations.
  /** Starts a frame in the image (made anew at WindowWidth() x WindowHeight() when there is none): limits
   * drawing to clip when one is given (design coordinates on whole device pixels) and clears that area, or
   * the whole image, to opaque black. */
  virtual void BeginFrame(const IRECT* clip) = 0;
  /** Ends the frame: open layers are dropped and the image holds the finished frame. */
  virtual void EndFrame() = 0;
  /** Around each control's Draw, so that what it changes in the drawing state (and its path) ends with it. */
  virtual void SaveDrawState() = 0;
  virtual void RestoreDrawState() = 0;
  /** The size or scale changed: the image goes, the next frame makes a new one. */
  virtual void DiscardImage() = 0;
  /** Registers the font file at path (which exists) under fontID, replacing an earlier one. */
  virtual bool LoadFontFile(const char* fontID, const std::string& path) = 0;
  /** Parses the SVG file at path (which exists); invalid on failure. */
  virtual ISVG LoadSVGFile(const std::string& path, float dpi) = 0;

  bool mWindowOpen = false;

private:
  /** Draws the control when visible and (without a reach) always, else when it meets the reach. */
  void DrawControl(IControl& control, const IRECT* reach);
  /** Union of where dirty controls were and are; false when nothing is dirty. */
  bool DirtyRegion(IRECT& region) const;
  void CompleteTextEntry(bool confirm);
  void ClosePopupMenu(bool chosen);
  void CloseMessageBox();
  bool ApplyTextToParam(IControl& control, int valIdx, const char* str);
  std::string ResolvePath(const char* fileName) const;
  /** Tells standard error that a resource could not be loaded, and where it was looked for. */
  void ReportMissing(const char* what, const char* fileName, const std::string& path) const;
  void UpdateTooltip(IControl* control);

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;

  std::unique_ptr<IControl> mBackground;
  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  EUIResizerMode mResizerMode = EUIResizerMode::Scale;
  bool mLayoutOnResize = false;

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
