/*
 * Runs the editor surface: it holds the controls, routes input to them and draws frames. There are
 * three layers: the background, the attached controls in order, and the corner resizer, followed
 * by at most one overlay (text entry, popup menu or message box). Mouse and key input go first to
 * an open overlay, and otherwise to the topmost control under the pointer, which keeps mouse
 * capture until release. Frames repaint only the union of the dirty controls' old and new extents,
 * snapped to device pixels, unless a full redraw is flagged. It also resolves resource paths and
 * reports fonts or pictures that fail to load.
 */
#include "IGraphics.h"

#include "../IParam.h"
#include "DesktopDialogs.h"
#include "ICornerResizerControl.h"
#include "IPanelControl.h"
#include "MessageBoxOverlay.h"
#include "PopupMenuOverlay.h"
#include "TextEntryOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace iplug
{
namespace igraphics
{

namespace
{
// Drawing may spill a little past a control's rectangle (antialiased edges); repaint that much around it.
constexpr float kRepaintMargin = 2.f;

/** The smallest rectangle on whole device pixels at this scale that holds r: a clip edge inside a pixel would
 * blend the repainted part of that pixel with the old one and leave a seam. */
IRECT OnDevicePixels(const IRECT& r, float scale) noexcept
{
  // Works in double to avoid float error. Example: scale 2 with L 10.3 gives floor(20.6)/2 = 10; R
  // 20.2 gives ceil(40.4)/2 = 20.5.
  const double s = scale;
  auto down = [s](float v) { return static_cast<float>(std::floor(v * s) / s); };
  auto up = [s](float v) { return static_cast<float>(std::ceil(v * s) / s); };
  return {down(r.L), down(r.T), up(r.R), up(r.B)};
}

bool FileExists(const std::string& path)
{
  struct stat st;
  // Only regular files count. An empty path or a directory gives false.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

// Width and height are at least 1. A non-positive or NaN scale falls back to 1, because NaN fails
// the > test.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg), mWidth(std::max(w, 1)), mHeight(std::max(h, 1)), mFPS(fps),
      mDrawScale(scale > 0.f ? scale : 1.f)
{
}

IGraphics::~IGraphics()
{
  // Overlays are dropped before the controls they were made for.
  RemoveAllControls();
}

int IGraphics::ToWindowPixels(int designSize, float scale) noexcept
{
  // Rounds to the nearest pixel, half away from zero: 333 at 1.5 is 499.5, which gives 500.
  return static_cast<int>(std::lround(designSize * scale));
}

void IGraphics::Resize(int w, int h, float scale)
{
  w = std::max(w, 1);
  h = std::max(h, 1);
  // A non-positive or NaN scale keeps the current one, so callers can change only the size.
  if (!(scale > 0.f))
    scale = mDrawScale;
  // An unchanged size and scale return early, without discarding the image or forcing a redraw.
  if (w == mWidth && h == mHeight && scale == mDrawScale)
    return;
  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  // The old image has the wrong size. Its width then reads 0, which makes the next Draw a full
  // one.
  DiscardImage();
  mAllDirty = true;
  PlatformResized();
}

bool IGraphics::OpenWindow(void*)
{
  mWindowOpen = true;
  return true;
}

void IGraphics::CloseWindow()
{
  mWindowOpen = false;
}

IControl* IGraphics::AttachControl(IControl* control, int ctrlTag, const char* group)
{
  if (!control)
    return nullptr;
  mControls.emplace_back(control);
  // The attachment is set before the hooks, so OnInit, OnResize and OnAttached can already reach
  // the surface and delegate.
  control->SetAttachment(this, ctrlTag, group);
  control->OnInit();
  control->OnResize();
  control->OnAttached();
  // Clamps the initial values and marks the control for redraw without sending anything to the
  // plug-in.
  control->SetDirty(false);
  mAllDirty = true;
  return control;
}

void IGraphics::AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode, bool layoutOnResize)
{
  if (!control)
    return;
  // Replaces any earlier resizer. It is kept outside the control list, so it is drawn last and
  // hit-tested first.
  mCornerResizer.reset(control);
  mResizerMode = mode;
  mLayoutOnResize = layoutOnResize;
  control->SetAttachment(this, -1, "");
  control->OnInit();
  control->OnResize();
  control->OnAttached();
  mAllDirty = true;
}

void IGraphics::AttachPanelBackground(const IPattern& pattern)
{
  // Covers the surface's bounds at the moment of attaching. It ignores the mouse, and only its
  // OnInit hook runs.
  mBackground = std::make_unique<IPanelControl>(GetBounds(), pattern);
  mBackground->SetAttachment(this, -1, "");
  mBackground->SetIgnoreMouse(true);
  mBackground->OnInit();
  mAllDirty = true;
}

IControl* IGraphics::GetControlWithTag(int tag) const noexcept
{
  // Tag -1 marks untagged controls and never matches. Otherwise the first match in attach order
  // wins.
  if (tag == -1)
    return nullptr;
  for (const auto& c : mControls)
  {
    if (c->GetTag() == tag)
      return c.get();
  }
  return nullptr;
}

IControl* IGraphics::GetControl(int idx) const noexcept
{
  return idx >= 0 && idx < NControls() ? mControls[static_cast<size_t>(idx)].get() : nullptr;
}

void IGraphics::RemoveAllControls()
{
  mMessageBox.reset();
  mPopup.reset();
  mTextEntry.reset();
  mCapture = nullptr;
  mMouseOver = nullptr;
  mControls.clear();
  mCornerResizer.reset();
  mBackground.reset();
  mAllDirty = true;
}

void IGraphics::ForAllControls(const std::function<void(IControl&)>& func) const
{
  // Same order as drawing: background, then the controls, then the resizer.
  if (mBackground)
    func(*mBackground);
  for (const auto& c : mControls)
    func(*c);
  if (mCornerResizer)
    func(*mCornerResizer);
}

void IGraphics::SetAllControlsDirty()
{
  mAllDirty = true;
}

void IGraphics::UpdatePeers(const IControl& source, int paramIdx, double normalizedValue)
{
  for (const auto& c : mControls)
  {
    // Only the source is skipped. A second slot of the source bound to the same parameter is not
    // updated here.
    if (c.get() == &source)
      continue;
    for (int v = 0; v < c->NVals(); ++v)
    {
      if (c->GetParamIdx(v) == paramIdx)
        c->SetValueFromDelegate(normalizedValue, v);
    }
  }
}

void IGraphics::SetControlValueFromDelegate(int paramIdx, double normalizedValue)
{
  for (const auto& c : mControls)
  {
    // The control that is sending keeps its own (unstepped) value, so small drags add up.
    if (c.get() == mSendingControl)
      continue;
    for (int v = 0; v < c->NVals(); ++v)
    {
      if (c->GetParamIdx(v) == paramIdx)
        c->SetValueFromDelegate(normalizedValue, v);
    }
  }
}

std::string IGraphics::ResolvePath(const char* fileName) const
{
  if (!fileName || !*fileName)
    return {};
  // Absolute paths are used as they stand.
  if (fileName[0] == '/')
    return fileName;
  if (!mResourcePath.empty())
  {
    std::string p = mResourcePath;
    if (p.back() != '/')
      p.push_back('/');
    p += fileName;
    // Example: resource path "/res" and "knob.svg" give "/res/knob.svg" when that file exists.
    if (FileExists(p))
      return p;
  }
  // Falls back to the name as given, which resolves against the working directory.
  return fileName;
}

void IGraphics::ReportMissing(const char* what, const char* fileName, const std::string& path) const
{
  // Without its resources an editor still opens; say why it looks bare instead of staying silent.
  std::string where = "no resource folder set";
  struct stat st;
  if (!mResourcePath.empty())
    where =
        (stat(mResourcePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? "in "
                                                                      : "the resource folder is missing: ") +
        mResourcePath;
  // "unreadable" means the file exists but loading it failed; "no such file" means it is absent.
  std::fprintf(stderr, "editor: cannot load the %s %s (%s; %s)\n", what, fileName ? fileName : "",
               FileExists(path) ? "unreadable" : "no such file", where.c_str());
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  // An empty font ID fails without a report.
  if (!fontID || !*fontID)
    return false;
  const std::string path = ResolvePath(fileName);
  if (FileExists(path) && LoadFontFile(fontID, path))
    return true;
  ReportMissing("font", fileName, path);
  return false;
}

ISVG IGraphics::LoadSVG(const char* fileName, const char*, float dpi)
{
  const std::string path = ResolvePath(fileName);
  // The format hint is ignored, and a file is loaded only when it exists.
  ISVG svg = FileExists(path) ? LoadSVGFile(path, dpi) : ISVG();
  if (!svg.IsValid())
    ReportMissing("picture", fileName, path);
  return svg;
}

void IGraphics::EnableTooltips(bool enable)
{
  mTooltipsEnabled = enable;
  // Tooltips are updated in OnMouseOver, so enabling them turns mouse-over on. Disabling them
  // leaves mouse-over as it is.
  if (enable)
    mMouseOverEnabled = true;
}

void IGraphics::SetMouseCursor(ECursor cursor)
{
  mCursor = cursor;
  PlatformSetCursor(cursor);
}

void IGraphics::HideMouseCursor(bool hide)
{
  // The platform is called only when the state changes.
  if (hide == mCursorHidden)
    return;
  mCursorHidden = hide;
  PlatformHideCursor(hide);
}

void IGraphics::UpdateTooltip(IControl* control)
{
  mTooltip = (mTooltipsEnabled && control) ? control->GetTooltip() : "";
}

// ---- menus, text entry, prompts

void IGraphics::CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx)
{
  // Only one overlay is open at a time.
  mTextEntry.reset();
  float textWidth = 0.f;
  const IText text = PopupMenuOverlay::MenuText();
  char label[512];
  for (int i = 0; i < menu.NItems(); ++i)
  {
    PopupMenuOverlay::ItemLabel(menu, i, label, sizeof(label));
    IRECT r;
    // The widest label sets the menu width.
    textWidth = std::max(textWidth, MeasureText(text, label, r));
  }
  // Reset so a menu closed without a choice reads -1.
  menu.SetChosenItemIdx(-1);
  mPopup = std::make_unique<PopupMenuOverlay>(control, menu, bounds, valIdx, textWidth, GetBounds());
  mAllDirty = true;
}

void IGraphics::ClosePopupMenu(bool chosen)
{
  if (!mPopup)
    return;
  // Moved out before the callback, so the control sees no menu open and may open a new one without
  // it being destroyed here.
  std::unique_ptr<PopupMenuOverlay> popup = std::move(mPopup);
  mAllDirty = true;
  IPopupMenu& menu = popup->Menu();
  menu.SetChosenItemIdx(chosen ? popup->Highlight() : -1);
  popup->Control().OnPopupMenuSelection(chosen ? &menu : nullptr, popup->ValIdx());
}

const IPopupMenu* IGraphics::GetOpenPopupMenu() const noexcept
{
  return mPopup ? &mPopup->Menu() : nullptr;
}

IRECT IGraphics::GetPopupMenuItemRect(int itemIdx) const noexcept
{
  return mPopup ? mPopup->ItemRect(itemIdx) : IRECT();
}

void IGraphics::CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str,
                                int valIdx)
{
  mPopup.reset();
  mTextEntry = std::make_unique<TextEntryOverlay>(control, text, bounds, str, valIdx);
  control.SetDirty(false);
  mAllDirty = true;
}

const IControl* IGraphics::GetTextEntryControl() const noexcept
{
  return mTextEntry ? &mTextEntry->Control() : nullptr;
}

void IGraphics::CompleteTextEntry(bool confirm)
{
  if (!mTextEntry)
    return;
  // Moved out before the callbacks, for the same reason as in ClosePopupMenu.
  std::unique_ptr<TextEntryOverlay> entry = std::move(mTextEntry);
  mAllDirty = true;
  IControl& control = entry->Control();
  control.SetDirty(false);
  // A cancelled entry only redraws the control and sends nothing.
  if (!confirm)
    return;
  const int valIdx = entry->ValIdx();
  // A bound value is parsed into the parameter. Otherwise the raw text goes to the control's own
  // hook.
  if (valIdx >= 0 && control.GetParam(valIdx))
    ApplyTextToParam(control, valIdx, entry->Str().c_str());
  else
    control.OnTextEntryCompletion(entry->Str().c_str(), valIdx);
}

bool IGraphics::ApplyTextToParam(IControl& control, int valIdx, const char* str)
{
  const IParam* param = control.GetParam(valIdx);
  double value = 0.;
  // Unparsable text returns false and leaves the value unchanged.
  if (!param || !param->StringToValue(str, value))
    return false;
  control.SetValue(param->ToNormalized(value), valIdx);
  control.SetDirty(true, valIdx);
  return true;
}

void IGraphics::PromptUserInput(IControl& control, const IRECT& bounds, int valIdx)
{
  const IParam* param = control.GetParam(valIdx);
  if (!param)
    return;
  if (param->NDisplayTexts() > 0)
  {
    mPromptMenu.Clear();
    const double current = std::round(param->Value());
    // One item per whole step. Example: min 0, max 2, value 1.0 gives three items with the second
    // checked.
    for (double v = param->GetMin(); v <= param->GetMax(); v += 1.)
      mPromptMenu.AddItem(param->GetDisplayText(static_cast<int>(v)),
                          v == current ? IPopupMenu::Item::kChecked : IPopupMenu::Item::kNoFlags);
    CreatePopupMenu(control, mPromptMenu, bounds, valIdx);
    return;
  }
  WDL_String current;
  param->GetDisplay(param->Value(), false, current, true);
  // Other parameters get a text entry holding the current display string.
  CreateTextEntry(control, control.GetText(), bounds, current.Get(), valIdx);
}

EMsgBoxResult IGraphics::ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                                        std::function<void(EMsgBoxResult)> completion)
{
  text = text ? text : "";
  caption = caption ? caption : "";
  EMsgBoxResult result = kNoResult;
  // Order of tries: a custom function, then the platform dialog, then an in-editor overlay.
  if (mMessageBoxFunc)
    result = mMessageBoxFunc(text, caption, type);
  else if (!PlatformMessageBox(text, caption, type, result))
  {
    mPopup.reset();
    mTextEntry.reset();
    mMessageBox = std::make_unique<MessageBoxOverlay>(text, caption, std::move(completion), GetBounds());
    mAllDirty = true;
    // The overlay answers later, so kNoResult is returned now and the completion runs when the box
    // closes.
    return kNoResult;
  }
  // A result is already known here, so the completion runs at once.
  if (completion)
    completion(result);
  return result;
}

void IGraphics::CloseMessageBox()
{
  if (!mMessageBox)
    return;
  std::unique_ptr<MessageBoxOverlay> box = std::move(mMessageBox);
  mAllDirty = true;
  // Closing the overlay always answers OK.
  box->Finish(kOK);
}

IRECT IGraphics::GetMessageBoxButtonRect() const noexcept
{
  return mMessageBox ? mMessageBox->OKButton() : IRECT();
}

void IGraphics::PromptForFile(WDL_String& fileName, WDL_String& dir, EFileAction action, const char* ext)
{
  // Works on copies, so a cancelled prompt leaves dir untouched.
  WDL_String name(fileName.Get());
  WDL_String folder(dir.Get());
  const char* extension = ext ? ext : "";
  const bool chosen = mPromptForFileFunc ? mPromptForFileFunc(name, folder, action, extension)
                                         : PlatformPromptForFile(name, folder, action, extension);
  if (!chosen || name.GetLength() == 0)
  {
    // A cancel or an empty choice empties fileName.
    fileName.Set("");
    return;
  }
  fileName.Set(name.Get());
  const std::string path = name.Get();
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos)
    dir.Set(slash == 0 ? "/" : path.substr(0, slash).c_str());
}

bool IGraphics::PlatformPromptForFile(WDL_String& fileName, WDL_String& dir, EFileAction action,
                                      const char* ext)
{
  return DesktopDialogs::PromptForFile(fileName, dir, action, ext);
}

bool IGraphics::PlatformCanPromptForFile() const
{
  return DesktopDialogs::HasDialogProgram();
}

bool IGraphics::PlatformMessageBox(const char* text, const char* caption, EMsgBoxType type,
                                   EMsgBoxResult& result)
{
  return DesktopDialogs::MessageBox(text, caption, type, result);
}

// ---- input

IControl* IGraphics::GetMouseControl(float x, float y) const noexcept
{
  auto takes = [x, y](const IControl& c)
  { return !c.IsHidden() && !c.IsDisabled() && !c.GetIgnoreMouse() && c.GetTargetRECT().Contains(x, y); };
  // The resizer is checked first, then the controls from last attached to first, matching what is
  // drawn on top. The background is never picked.
  if (mCornerResizer && takes(*mCornerResizer))
    return mCornerResizer.get();
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
  {
    if (takes(**it))
      return it->get();
  }
  return nullptr;
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // Open overlays take the click in priority order: message box, then text entry, then popup menu.
  if (mMessageBox)
  {
    if (mMessageBox->OKButton().Contains(x, y))
      CloseMessageBox();
    return;
  }
  if (mTextEntry)
  {
    // A click inside the entry keeps it open; a click outside cancels it.
    if (mTextEntry->Bounds().Contains(x, y))
      return;
    CompleteTextEntry(false);
    return;
  }
  if (mPopup)
  {
    const int idx = mPopup->ItemAt(x, y);
    // A click outside the items cancels the menu. An unselectable item is ignored and leaves the
    // menu open.
    if (idx < 0)
      ClosePopupMenu(false);
    else if (mPopup->Selectable(idx))
    {
      mPopup->SetHighlight(idx);
      ClosePopupMenu(true);
    }
    return;
  }
  IControl* c = GetMouseControl(x, y);
  // The pressed control keeps receiving drag and up events until release, even off its rectangle.
  mCapture = c;
  if (c)
    c->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  IControl* c = mCapture;
  // Capture is released even when no control was pressed, and the cursor is shown again.
  mCapture = nullptr;
  if (c)
    c->OnMouseUp(x, y, mod);
  HideMouseCursor(false);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  if (mPopup || mTextEntry || mMessageBox)
    return;
  if (mCapture)
    mCapture->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  if (mPopup || mTextEntry || mMessageBox)
  {
    // With an overlay open, a double-click acts as a single click on it.
    OnMouseDown(x, y, mod);
    return;
  }
  IControl* c = GetMouseControl(x, y);
  mCapture = c;
  if (!c)
    return;
  if (c->GetMouseDblAsSingleClick())
    c->OnMouseDown(x, y, mod);
  else
    c->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  if (mPopup || mTextEntry || mMessageBox)
    return;
  if (IControl* c = GetMouseControl(x, y))
    c->OnMouseWheel(x, y, mod, delta);
}

void IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  if (mPopup)
  {
    const int idx = mPopup->ItemAt(x, y);
    // The highlight follows the pointer. Outside the items it clears to -1, and unselectable items
    // never take it.
    if (idx != mPopup->Highlight() && (idx < 0 || mPopup->Selectable(idx)))
    {
      mPopup->SetHighlight(idx);
      mAllDirty = true;
    }
    return;
  }
  if (!mMouseOverEnabled || mTextEntry || mMessageBox)
    return;
  IControl* c = GetMouseControl(x, y);
  // The previous control gets OnMouseOut before the new one gets OnMouseOver.
  if (c != mMouseOver && mMouseOver)
    mMouseOver->OnMouseOut();
  mMouseOver = c;
  UpdateTooltip(c);
  if (c)
    c->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut()
{
  if (mMouseOver)
    mMouseOver->OnMouseOut();
  mMouseOver = nullptr;
  UpdateTooltip(nullptr);
}

bool IGraphics::OnKeyDown(EKey key, const char* text)
{
  // Returns true when an overlay took the key and false otherwise, so the host can handle it.
  if (mMessageBox)
  {
    if (key == EKey::Return || key == EKey::Escape)
      CloseMessageBox();
    return true;
  }
  if (mPopup)
  {
    switch (key)
    {
    case EKey::Up:
      mPopup->MoveHighlight(-1);
      break;
    case EKey::Down:
      mPopup->MoveHighlight(1);
      break;
    case EKey::Return:
      // Return picks the highlighted item only when it is selectable. Otherwise the menu closes as
      // cancelled.
      ClosePopupMenu(mPopup->Selectable(mPopup->Highlight()));
      break;
    case EKey::Escape:
      ClosePopupMenu(false);
      break;
    default:
      break;
    }
    mAllDirty = true;
    return true;
  }
  if (mTextEntry)
  {
    switch (key)
    {
    case EKey::Text:
      mTextEntry->Insert(text);
      break;
    case EKey::Backspace:
    case EKey::Delete:
      mTextEntry->Backspace();
      break;
    case EKey::Left:
    case EKey::Right:
    case EKey::Home:
    case EKey::End:
      mTextEntry->Deselect();
      break;
    case EKey::Return:
      CompleteTextEntry(true);
      break;
    case EKey::Escape:
      CompleteTextEntry(false);
      break;
    default:
      break;
    }
    mAllDirty = true;
    return true;
  }
  return false;
}

// ---- frames

bool IGraphics::IsDirty() const
{
  if (mAllDirty)
    return true;
  bool dirty = false;
  ForAllControls([&dirty](IControl& c) { dirty = dirty || c.IsDirty(); });
  return dirty;
}

void IGraphics::DrawControl(IControl& control, const IRECT* reach)
{
  // Draw state is saved and restored around each control, so one control's state changes do not
  // reach the next.
  const bool visible = !control.IsHidden();
  // A control that turned dirty since the region was taken (changed by another control's drawing) is left
  // for the next frame: drawn now, outside the region, it would take its change and show none of it.
  if (visible && (!reach || control.GetDrawExtent().Intersects(*reach)))
  {
    SaveDrawState();
    control.Draw(*this);
    RestoreDrawState();
  }
  // The extent is recorded as drawn, or empty when hidden, so the next frame repaints where the
  // control was.
  control.SetDrawnRECT(visible ? control.GetDrawExtent() : IRECT());
  control.SetClean();
}

IRECT IGraphics::GetTextBounds(const IText& text, const char* str, const IRECT& box)
{
  IRECT measured = box;
  const float w = MeasureText(text, str, measured);
  const float h = measured.H();
  IRECT r;
  // Example: a 100-wide box from L 0 with centred text 40 wide gives L 30 and R 70.
  r.L = text.mAlign == EAlign::Near ? box.L : text.mAlign == EAlign::Far ? box.R - w : box.MW() - 0.5f * w;
  r.R = r.L + w;
  r.T = text.mVAlign == EVAlign::Top      ? box.T
        : text.mVAlign == EVAlign::Bottom ? box.B - h
                                          : box.MH() - 0.5f * h;
  r.B = r.T + h;
  if (text.mAngle == 0.f)
    return r;
  // Turned about the box's centre: the square that holds the text at any angle.
  const float cx = box.MW(), cy = box.MH();
  // Example: 40 by 10 text centred at (50, 50) gives reach = hypot(20, 5), about 20.6.
  const float reach = std::hypot(std::max(std::fabs(r.L - cx), std::fabs(r.R - cx)),
                                 std::max(std::fabs(r.T - cy), std::fabs(r.B - cy)));
  return IRECT(cx - reach, cy - reach, cx + reach, cy + reach);
}

bool IGraphics::DirtyRegion(IRECT& region) const
{
  bool dirty = false;
  ForAllControls(
      [&](IControl& c)
      {
        if (c.IsDirty())
        {
          dirty = true;
          // The old drawn area is included so a moved or hidden control's former place is cleared.
          region = region.Union(c.GetDrawnRECT());
          if (!c.IsHidden())
            region = region.Union(c.GetDrawExtent());
        }
      });
  return dirty;
}

bool IGraphics::Draw(bool force)
{
  // Only the area of the controls that changed is repainted, unless everything must be.
  const bool full = force || mAllDirty || ImageWidth() == 0;
  IRECT region;
  if (!full)
  {
    if (!DirtyRegion(region))
      return false;
    if (region.Empty())
    {
      // Dirty controls that cover no area are marked clean without making a frame.
      ForAllControls([](IControl& c) { c.SetClean(); });
      return false;
    }
    // Padded for antialiased spill, then snapped outward to whole device pixels.
    region = OnDevicePixels(region.GetPadded(kRepaintMargin), mDrawScale);
  }
  BeginFrame(full ? nullptr : &region);
  // A control's drawing may spill past its rectangle as far as the repaint margin: it must be drawn again
  // wherever that spill meets the region, so every control that comes within the margin of it is drawn.
  const IRECT reach = region.GetPadded(kRepaintMargin);
  const IRECT* nearRegion = full ? nullptr : &reach;
  if (mBackground)
    DrawControl(*mBackground, nearRegion);
  for (auto& c : mControls)
    DrawControl(*c, nearRegion);
  if (mCornerResizer)
    DrawControl(*mCornerResizer, nearRegion);
  // Overlays are drawn last, over all controls.
  if (mTextEntry)
    mTextEntry->Draw(*this);
  if (mPopup)
    mPopup->Draw(*this);
  if (mMessageBox)
    mMessageBox->Draw(*this);

  EndFrame();
  // The flag is cleared only after the frame is complete. Returns whether a frame was made.
  mAllDirty = false;
  PlatformFrameReady();
  return true;
}

void IGraphics::OnIdleTick()
{
  ForAllControls(
      [](IControl& c)
      {
        // Animate runs before Draw, so each tick's animation frame is drawn in the same tick.
        if (c.IsAnimating())
          c.Animate();
      });
  Draw();
}

} // namespace igraphics
} // namespace iplug
