#include "IGraphics.h"

#include "../IParam.h"
#include "DesktopDialogs.h"
#include "ICornerResizerControl.h"
#include "IPanelControl.h"
#include "MessageBoxOverlay.h"
#include "PopupMenuOverlay.h"
#include "TextEntryOverlay.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>

namespace iplug
{
namespace igraphics
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Drawing may spill a little past a control's rectangle (antialiased edges); repaint that much around it.
constexpr float kRepaintMargin = 2.f;

/** Degrees with 0 up and clockwise to Cairo's radians (0 along +x, clockwise on screen). */
double ToCairoAngle(float degrees) noexcept
{
  return (static_cast<double>(degrees) - 90.0) * kPi / 180.0;
}

cairo_surface_t* AsSurface(void* p) noexcept
{
  return static_cast<cairo_surface_t*>(p);
}

// One FreeType library for the process: faces handed to Cairo may outlive any one surface.
std::mutex gFreeTypeMutex;
FT_Library gFreeType = nullptr;

FT_Library FreeType()
{
  if (!gFreeType && FT_Init_FreeType(&gFreeType) != 0)
    gFreeType = nullptr;
  return gFreeType;
}

const cairo_user_data_key_t kFaceKey{};

void ReleaseFace(void* face)
{
  std::lock_guard<std::mutex> lock(gFreeTypeMutex);
  FT_Done_Face(static_cast<FT_Face>(face));
}

bool FileExists(const std::string& path)
{
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
  if (radius <= 0.f || w <= 0 || h <= 0)
    return;
  const float sigma = 0.5f * radius;
  const int box =
      std::max(1, static_cast<int>(std::lround((std::sqrt(4.f * sigma * sigma + 1.f) - 1.f) * 0.5f)));
  std::vector<float> tmp(a.size());
  const float norm = 1.f / static_cast<float>(2 * box + 1);
  for (int pass = 0; pass < 3; ++pass)
  {
    for (int y = 0; y < h; ++y)
    {
      const float* row = &a[static_cast<size_t>(y) * w];
      float* out = &tmp[static_cast<size_t>(y) * w];
      float sum = 0.f;
      for (int k = -box; k <= box; ++k)
        sum += (k >= 0 && k < w) ? row[k] : 0.f;
      for (int x = 0; x < w; ++x)
      {
        out[x] = sum * norm;
        const int add = x + box + 1, sub = x - box;
        sum += (add < w ? row[add] : 0.f) - (sub >= 0 ? row[sub] : 0.f);
      }
    }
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
  for (const char* lib : {"librsvg-2.so.2", "libpixman-1.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg), mWidth(std::max(w, 1)), mHeight(std::max(h, 1)), mFPS(fps),
      mDrawScale(scale > 0.f ? scale : 1.f)
{
}

IGraphics::~IGraphics()
{
  RemoveAllControls();
  while (!mLayerStack.empty())
    EndLayer();
  if (mContext)
    cairo_destroy(mContext);
  if (mImage)
    cairo_surface_destroy(AsSurface(mImage));
  for (auto& [id, face] : mFonts)
    cairo_font_face_destroy(face);
}

int IGraphics::WindowWidth() const noexcept
{
  return static_cast<int>(std::lround(mWidth * mDrawScale));
}

int IGraphics::WindowHeight() const noexcept
{
  return static_cast<int>(std::lround(mHeight * mDrawScale));
}

void IGraphics::Resize(int w, int h, float scale)
{
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!(scale > 0.f))
    scale = mDrawScale;
  if (w == mWidth && h == mHeight && scale == mDrawScale)
    return;
  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  if (mImage)
  {
    cairo_surface_destroy(AsSurface(mImage));
    mImage = nullptr;
  }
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
  control->SetAttachment(this, ctrlTag, group);
  control->OnInit();
  control->OnResize();
  control->OnAttached();
  control->SetDirty(false);
  mAllDirty = true;
  return control;
}

void IGraphics::AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode, bool layoutOnResize)
{
  if (!control)
    return;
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
  mBackground = std::make_unique<IPanelControl>(GetBounds(), pattern);
  mBackground->SetAttachment(this, -1, "");
  mBackground->SetIgnoreMouse(true);
  mBackground->OnInit();
  mAllDirty = true;
}

IControl* IGraphics::GetControlWithTag(int tag) const noexcept
{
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
  if (fileName[0] == '/')
    return fileName;
  if (!mResourcePath.empty())
  {
    std::string p = mResourcePath;
    if (p.back() != '/')
      p.push_back('/');
    p += fileName;
    if (FileExists(p))
      return p;
  }
  return fileName;
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  if (!fontID || !*fontID)
    return false;
  const std::string path = ResolvePath(fileName);
  if (!FileExists(path))
    return false;
  FT_Face face = nullptr;
  {
    std::lock_guard<std::mutex> lock(gFreeTypeMutex);
    FT_Library lib = FreeType();
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &face) != 0)
      return false;
  }
  cairo_font_face_t* cff = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_status(cff) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(cff, &kFaceKey, face, ReleaseFace) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(cff);
    ReleaseFace(face);
    return false;
  }
  auto [it, inserted] = mFonts.emplace(fontID, cff);
  if (!inserted)
  {
    cairo_font_face_destroy(it->second);
    it->second = cff;
  }
  return true;
}

cairo_font_face_t* IGraphics::FindFont(const char* fontID)
{
  auto it = mFonts.find(fontID ? fontID : "");
  return it == mFonts.end() ? nullptr : it->second;
}

ISVG IGraphics::LoadSVG(const char* fileName, const char*, float dpi)
{
  const std::string path = ResolvePath(fileName);
  if (!FileExists(path))
    return {};
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle)
  {
    if (error)
      g_error_free(error);
    return {};
  }
  rsvg_handle_set_dpi(handle, dpi > 0.f ? dpi : 72.0);
  double w = 0., h = 0.;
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
  return ISVG(handle, static_cast<float>(w), static_cast<float>(h));
}

void IGraphics::EnableTooltips(bool enable)
{
  mTooltipsEnabled = enable;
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
  mTextEntry.reset();
  float textWidth = 0.f;
  const IText text = PopupMenuOverlay::MenuText();
  char label[512];
  for (int i = 0; i < menu.NItems(); ++i)
  {
    PopupMenuOverlay::ItemLabel(menu, i, label, sizeof(label));
    IRECT r;
    textWidth = std::max(textWidth, MeasureText(text, label, r));
  }
  menu.SetChosenItemIdx(-1);
  mPopup = std::make_unique<PopupMenuOverlay>(control, menu, bounds, valIdx, textWidth, GetBounds());
  mAllDirty = true;
}

void IGraphics::ClosePopupMenu(bool chosen)
{
  if (!mPopup)
    return;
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
  std::unique_ptr<TextEntryOverlay> entry = std::move(mTextEntry);
  mAllDirty = true;
  IControl& control = entry->Control();
  control.SetDirty(false);
  if (!confirm)
    return;
  const int valIdx = entry->ValIdx();
  if (valIdx >= 0 && control.GetParam(valIdx))
    ApplyTextToParam(control, valIdx, entry->Str().c_str());
  else
    control.OnTextEntryCompletion(entry->Str().c_str(), valIdx);
}

bool IGraphics::ApplyTextToParam(IControl& control, int valIdx, const char* str)
{
  const IParam* param = control.GetParam(valIdx);
  double value = 0.;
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
    for (double v = param->GetMin(); v <= param->GetMax(); v += 1.)
      mPromptMenu.AddItem(param->GetDisplayText(static_cast<int>(v)),
                          v == current ? IPopupMenu::Item::kChecked : IPopupMenu::Item::kNoFlags);
    CreatePopupMenu(control, mPromptMenu, bounds, valIdx);
    return;
  }
  WDL_String current;
  param->GetDisplay(param->Value(), false, current, true);
  CreateTextEntry(control, control.GetText(), bounds, current.Get(), valIdx);
}

EMsgBoxResult IGraphics::ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                                        std::function<void(EMsgBoxResult)> completion)
{
  text = text ? text : "";
  caption = caption ? caption : "";
  EMsgBoxResult result = kNoResult;
  if (mMessageBoxFunc)
    result = mMessageBoxFunc(text, caption, type);
  else if (!PlatformMessageBox(text, caption, type, result))
  {
    mPopup.reset();
    mTextEntry.reset();
    mMessageBox = std::make_unique<MessageBoxOverlay>(text, caption, std::move(completion), GetBounds());
    mAllDirty = true;
    return kNoResult;
  }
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
  box->Finish(kOK);
}

IRECT IGraphics::GetMessageBoxButtonRect() const noexcept
{
  return mMessageBox ? mMessageBox->OKButton() : IRECT();
}

void IGraphics::PromptForFile(WDL_String& fileName, WDL_String& dir, EFileAction action, const char* ext)
{
  WDL_String name(fileName.Get());
  WDL_String folder(dir.Get());
  const char* extension = ext ? ext : "";
  const bool chosen = mPromptForFileFunc ? mPromptForFileFunc(name, folder, action, extension)
                                         : PlatformPromptForFile(name, folder, action, extension);
  if (!chosen || name.GetLength() == 0)
  {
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
  if (mMessageBox)
  {
    if (mMessageBox->OKButton().Contains(x, y))
      CloseMessageBox();
    return;
  }
  if (mTextEntry)
  {
    if (mTextEntry->Bounds().Contains(x, y))
      return;
    CompleteTextEntry(false);
    return;
  }
  if (mPopup)
  {
    const int idx = mPopup->ItemAt(x, y);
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
  mCapture = c;
  if (c)
    c->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  IControl* c = mCapture;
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

void IGraphics::CreateImage()
{
  if (mImage)
    return;
  mImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WindowWidth(), WindowHeight());
  cairo_surface_set_device_scale(AsSurface(mImage), mDrawScale, mDrawScale);
}

void IGraphics::DrawControl(IControl& control, const IRECT* region)
{
  const bool visible = !control.IsHidden();
  if (visible && (!region || control.GetRECT().Intersects(*region) || control.IsDirty()))
  {
    cairo_save(mContext);
    control.Draw(*this);
    cairo_restore(mContext);
    cairo_new_path(mContext);
  }
  control.SetDrawnRECT(visible ? control.GetRECT() : IRECT());
  control.SetClean();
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
          region = region.Union(c.GetDrawnRECT());
          if (!c.IsHidden())
            region = region.Union(c.GetRECT());
        }
      });
  return dirty;
}

bool IGraphics::Draw(bool force)
{
  // Only the area of the controls that changed is repainted, unless everything must be.
  const bool full = force || mAllDirty || !mImage;
  IRECT region;
  if (!full)
  {
    if (!DirtyRegion(region))
      return false;
    if (region.Empty())
    {
      ForAllControls([](IControl& c) { c.SetClean(); });
      return false;
    }
    region = region.GetPadded(kRepaintMargin);
  }
  CreateImage();
  mContext = cairo_create(AsSurface(mImage));
  ApplyFontOptions(mContext);
  if (!full)
  {
    cairo_rectangle(mContext, region.L, region.T, region.W(), region.H());
    cairo_clip(mContext);
  }
  cairo_set_source_rgba(mContext, 0., 0., 0., 1.);
  cairo_set_operator(mContext, CAIRO_OPERATOR_SOURCE);
  cairo_paint(mContext);
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);

  const IRECT* clip = full ? nullptr : &region;
  if (mBackground)
    DrawControl(*mBackground, clip);
  for (auto& c : mControls)
    DrawControl(*c, clip);
  if (mCornerResizer)
    DrawControl(*mCornerResizer, clip);
  if (mTextEntry)
    mTextEntry->Draw(*this);
  if (mPopup)
    mPopup->Draw(*this);
  if (mMessageBox)
    mMessageBox->Draw(*this);

  while (!mLayerStack.empty())
    EndLayer();
  cairo_destroy(mContext);
  mContext = nullptr;
  cairo_surface_flush(AsSurface(mImage));
  mAllDirty = false;
  PlatformFrameReady();
  return true;
}

void IGraphics::OnIdleTick()
{
  ForAllControls(
      [](IControl& c)
      {
        if (c.IsAnimating())
          c.Animate();
      });
  Draw();
}

int IGraphics::ImageWidth() const noexcept
{
  return mImage ? cairo_image_surface_get_width(AsSurface(mImage)) : 0;
}

int IGraphics::ImageHeight() const noexcept
{
  return mImage ? cairo_image_surface_get_height(AsSurface(mImage)) : 0;
}

IColor IGraphics::GetPixel(int x, int y) const
{
  if (!mImage || x < 0 || y < 0 || x >= ImageWidth() || y >= ImageHeight())
    return COLOR_TRANSPARENT;
  cairo_surface_t* s = AsSurface(mImage);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  uint32_t px;
  std::memcpy(&px, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
  const int a = static_cast<int>(px >> 24);
  if (a == 0)
    return COLOR_TRANSPARENT;
  auto unmul = [a](uint32_t c) { return static_cast<int>((c * 255 + a / 2) / a); };
  return {a, unmul((px >> 16) & 0xff), unmul((px >> 8) & 0xff), unmul(px & 0xff)};
}

bool IGraphics::WritePNG(const char* path) const
{
  return mImage && path && cairo_surface_write_to_png(AsSurface(mImage), path) == CAIRO_STATUS_SUCCESS;
}

// ---- drawing

void IGraphics::SetSourceColor(const IColor& color, const IBlend* blend)
{
  cairo_set_source_rgba(mContext, color.R / 255., color.G / 255., color.B / 255.,
                        std::clamp(color.A, 0, 255) / 255. * BlendWeight(blend));
  SetBlendMode(blend);
}

void IGraphics::SetBlendMode(const IBlend* blend)
{
  cairo_operator_t op = CAIRO_OPERATOR_OVER;
  if (blend && blend->mMethod == EBlend::Clobber)
    op = CAIRO_OPERATOR_SOURCE;
  else if (blend && blend->mMethod == EBlend::Add)
    op = CAIRO_OPERATOR_ADD;
  cairo_set_operator(mContext, op);
}

void IGraphics::SetSourcePattern(const IPattern& pattern, const IBlend* blend)
{
  const double w = BlendWeight(blend);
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
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_set_source(mContext, p);
  cairo_pattern_destroy(p);
  SetBlendMode(blend);
}

void IGraphics::Stroke(float thickness, const IStrokeOptions& options)
{
  cairo_set_line_width(mContext, thickness);
  cairo_set_miter_limit(mContext, options.mMiterLimit);
  cairo_set_line_cap(mContext, options.mCapOption == ELineCap::Round    ? CAIRO_LINE_CAP_ROUND
                               : options.mCapOption == ELineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                        : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(mContext, options.mJoinOption == ELineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                : options.mJoinOption == ELineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                          : CAIRO_LINE_JOIN_MITER);
  if (options.mDash.mCount > 0)
  {
    double dashes[8];
    for (int i = 0; i < options.mDash.mCount; ++i)
      dashes[i] = options.mDash.mArray[static_cast<size_t>(i)];
    cairo_set_dash(mContext, dashes, options.mDash.mCount, options.mDash.mOffset);
  }
  else
    cairo_set_dash(mContext, nullptr, 0, 0.);
  if (options.mPreserve)
    cairo_stroke_preserve(mContext);
  else
    cairo_stroke(mContext);
}

void IGraphics::FillPath(const IColor& color, const IBlend* blend)
{
  SetSourceColor(color, blend);
  cairo_fill(mContext);
}

void IGraphics::StrokePath(const IColor& color, const IBlend* blend, float thickness,
                           const IStrokeOptions& options)
{
  SetSourceColor(color, blend);
  Stroke(thickness, options);
}

void IGraphics::TrianglePath(float x1, float y1, float x2, float y2, float x3, float y3)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  cairo_line_to(mContext, x3, y3);
  cairo_close_path(mContext);
}

void IGraphics::FillRect(const IColor& color, const IRECT& r, const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  cairo_rectangle(mContext, r.L, r.T, r.W(), r.H());
  FillPath(color, blend);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& r, const IBlend* blend, float thickness,
                         const IStrokeOptions& options)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  cairo_rectangle(mContext, r.L, r.T, r.W(), r.H());
  StrokePath(color, blend, thickness, options);
}

void IGraphics::PathRoundRect(const IRECT& r, float cornerRadius)
{
  if (!mContext)
    return;
  const double rad = std::clamp(static_cast<double>(cornerRadius), 0., 0.5 * std::min(r.W(), r.H()));
  if (rad <= 0.)
  {
    cairo_rectangle(mContext, r.L, r.T, r.W(), r.H());
    return;
  }
  cairo_new_sub_path(mContext);
  cairo_arc(mContext, r.R - rad, r.T + rad, rad, -0.5 * kPi, 0.);
  cairo_arc(mContext, r.R - rad, r.B - rad, rad, 0., 0.5 * kPi);
  cairo_arc(mContext, r.L + rad, r.B - rad, rad, 0.5 * kPi, kPi);
  cairo_arc(mContext, r.L + rad, r.T + rad, rad, kPi, 1.5 * kPi);
  cairo_close_path(mContext);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& r, float cornerRadius, const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  PathRoundRect(r, cornerRadius);
  FillPath(color, blend);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& r, float cornerRadius, const IBlend* blend,
                              float thickness, const IStrokeOptions& options)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  PathRoundRect(r, cornerRadius);
  StrokePath(color, blend, thickness, options);
}

void IGraphics::FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend)
{
  if (!mContext || r <= 0.f)
    return;
  cairo_new_path(mContext);
  cairo_arc(mContext, cx, cy, r, 0., 2. * kPi);
  FillPath(color, blend);
}

void IGraphics::DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend,
                           float thickness, const IStrokeOptions& options)
{
  if (!mContext || r <= 0.f)
    return;
  cairo_new_path(mContext);
  cairo_arc(mContext, cx, cy, r, 0., 2. * kPi);
  StrokePath(color, blend, thickness, options);
}

void IGraphics::FillEllipse(const IColor& color, const IRECT& r, const IBlend* blend)
{
  if (!mContext || r.Empty())
    return;
  cairo_new_path(mContext);
  cairo_save(mContext);
  cairo_translate(mContext, r.MW(), r.MH());
  cairo_scale(mContext, 0.5 * r.W(), 0.5 * r.H());
  cairo_arc(mContext, 0., 0., 1., 0., 2. * kPi);
  cairo_restore(mContext);
  FillPath(color, blend);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* blend)
{
  if (!mContext)
    return;
  TrianglePath(x1, y1, x2, y2, x3, y3);
  FillPath(color, blend);
}

void IGraphics::DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* blend, float thickness, const IStrokeOptions& options)
{
  if (!mContext)
    return;
  TrianglePath(x1, y1, x2, y2, x3, y3);
  StrokePath(color, blend, thickness, options);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* blend,
                         float thickness, const IStrokeOptions& options)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  StrokePath(color, blend, thickness, options);
}

void IGraphics::DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                        const IBlend* blend, float thickness, const IStrokeOptions& options)
{
  if (!mContext || !(a2 > a1) || r <= 0.f)
    return;
  cairo_new_path(mContext);
  cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  StrokePath(color, blend, thickness, options);
}

void IGraphics::FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                        const IBlend* blend)
{
  if (!mContext || !(a2 > a1) || r <= 0.f)
    return;
  cairo_new_path(mContext);
  cairo_move_to(mContext, cx, cy);
  cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  cairo_close_path(mContext);
  FillPath(color, blend);
}

void IGraphics::DrawRadialLine(const IColor& color, float cx, float cy, float angle, float rMin, float rMax,
                               const IBlend* blend, float thickness, const IStrokeOptions& options)
{
  const double a = ToCairoAngle(angle);
  const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  DrawLine(color, cx + rMin * c, cy + rMin * s, cx + rMax * c, cy + rMax * s, blend, thickness, options);
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& box, const IBlend* blend)
{
  if (!mContext || !str || !*str || text.mSize <= 0.f)
    return;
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
  double y = box.MH() + 0.5 * (fe.ascent - fe.descent);
  if (text.mVAlign == EVAlign::Top)
    y = box.T + fe.ascent;
  else if (text.mVAlign == EVAlign::Bottom)
    y = box.B - fe.descent;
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

float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds)
{
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  ApplyFontOptions(cr);
  if (cairo_font_face_t* face = FindFont(text.mFont))
    cairo_set_font_face(cr, face);
  else
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, text.mSize);
  cairo_font_extents_t fe;
  cairo_text_extents_t te{};
  cairo_font_extents(cr, &fe);
  if (str && *str)
    cairo_text_extents(cr, str, &te);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  const float w = static_cast<float>(te.x_advance);
  const float h = static_cast<float>(fe.height);
  const float cx = bounds.MW(), cy = bounds.MH();
  bounds = IRECT(cx - 0.5f * w, cy - 0.5f * h, cx + 0.5f * w, cy + 0.5f * h);
  return w;
}

void IGraphics::DrawData(const IColor& color, const IRECT& area, float* heights, int count, float* positions,
                         const IBlend* blend, float thickness, bool fill)
{
  if (!mContext || !heights || count < 1)
    return;
  const float w = area.W(), h = area.H();
  auto px = [&](int i) { return i == 0 ? area.L : area.L + w * positions[i]; };
  auto py = [&](int i) { return area.B - h * heights[i]; };
  cairo_new_path(mContext);
  cairo_move_to(mContext, px(0), py(0));
  for (int i = 1; i < count; ++i)
    cairo_line_to(mContext, px(i), py(i));
  SetSourceColor(color, blend);
  if (fill)
  {
    cairo_line_to(mContext, px(count - 1), area.B);
    cairo_line_to(mContext, px(0), area.B);
    cairo_close_path(mContext);
    cairo_fill(mContext);
  }
  else
    Stroke(thickness, IStrokeOptions());
}

void IGraphics::DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend)
{
  if (!mContext || !svg.IsValid() || bounds.Empty())
    return;
  double w = svg.W(), h = svg.H();
  if (!(w > 0.) || !(h > 0.))
  {
    w = bounds.W();
    h = bounds.H();
  }
  const double s = std::min(bounds.W() / w, bounds.H() / h);
  RsvgRectangle viewport{bounds.MW() - 0.5 * w * s, bounds.MH() - 0.5 * h * s, w * s, h * s};
  cairo_save(mContext);
  cairo_push_group(mContext);
  GError* error = nullptr;
  rsvg_handle_render_document(svg.GetHandle(), mContext, &viewport, &error);
  if (error)
    g_error_free(error);
  cairo_pop_group_to_source(mContext);
  SetBlendMode(blend);
  cairo_paint_with_alpha(mContext, BlendWeight(blend));
  cairo_restore(mContext);
}

void IGraphics::PatternFill(const IPattern& pattern, const IRECT& r, const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_new_path(mContext);
  cairo_rectangle(mContext, r.L, r.T, r.W(), r.H());
  SetSourcePattern(pattern, blend);
  cairo_fill(mContext);
}

void IGraphics::PathClear()
{
  if (mContext)
    cairo_new_path(mContext);
}

void IGraphics::PathMoveTo(float x, float y)
{
  if (mContext)
    cairo_move_to(mContext, x, y);
}

void IGraphics::PathLineTo(float x, float y)
{
  if (mContext)
    cairo_line_to(mContext, x, y);
}

void IGraphics::PathArc(float cx, float cy, float r, float a1, float a2, EWinding dir)
{
  if (!mContext || r <= 0.f)
    return;
  if (dir == EWinding::CW)
    cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  else
    cairo_arc_negative(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
}

void IGraphics::PathClose()
{
  if (mContext)
    cairo_close_path(mContext);
}

void IGraphics::PathRect(const IRECT& r)
{
  if (mContext)
    cairo_rectangle(mContext, r.L, r.T, r.W(), r.H());
}

void IGraphics::PathCircle(float cx, float cy, float r)
{
  if (!mContext || r <= 0.f)
    return;
  cairo_new_sub_path(mContext);
  cairo_arc(mContext, cx, cy, r, 0., 2. * kPi);
  cairo_close_path(mContext);
}

void IGraphics::PathFill(const IPattern& pattern, const IFillOptions& options, const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_set_fill_rule(mContext, options.mFillRule == EFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                        : CAIRO_FILL_RULE_WINDING);
  SetSourcePattern(pattern, blend);
  if (options.mPreserve)
    cairo_fill_preserve(mContext);
  else
    cairo_fill(mContext);
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options,
                           const IBlend* blend)
{
  if (!mContext)
    return;
  SetSourcePattern(pattern, blend);
  Stroke(thickness, options);
}

// ---- layers

void IGraphics::StartLayer(IControl* control, const IRECT& r, bool)
{
  if (!mContext)
    return;
  const int w = std::max(1, static_cast<int>(std::ceil(r.W() * mDrawScale)));
  const int h = std::max(1, static_cast<int>(std::ceil(r.H() * mDrawScale)));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_set_device_scale(s, mDrawScale, mDrawScale);
  LayerFrame frame{std::make_unique<ILayer>(s, r, control, mDrawScale), mContext};
  mContext = cairo_create(s);
  ApplyFontOptions(mContext);
  cairo_translate(mContext, -r.L, -r.T);
  mLayerStack.push_back(std::move(frame));
}

ILayerPtr IGraphics::EndLayer()
{
  if (mLayerStack.empty())
    return nullptr;
  LayerFrame frame = std::move(mLayerStack.back());
  mLayerStack.pop_back();
  cairo_destroy(mContext);
  mContext = frame.outer;
  cairo_surface_flush(frame.layer->Surface());
  return std::move(frame.layer);
}

void IGraphics::ApplyLayerDropShadow(ILayerPtr& layer, const IShadow& shadow)
{
  if (!layer || !layer->Surface())
    return;
  cairo_surface_t* src = layer->Surface();
  const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  const int stride = cairo_image_surface_get_stride(src);
  const unsigned char* data = cairo_image_surface_get_data(src);
  const float scale = layer->Scale();

  // The coverage of the layer, blurred, moved and weighted by the opacity.
  std::vector<float> alpha(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      uint32_t px;
      std::memcpy(&px, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
      alpha[static_cast<size_t>(y) * w + x] = static_cast<float>(px >> 24) / 255.f;
    }
  }
  BlurAlpha(alpha, w, h, shadow.mBlurSize * scale);

  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_surface_flush(mask);
  unsigned char* mdata = cairo_image_surface_get_data(mask);
  const int mstride = cairo_image_surface_get_stride(mask);
  const float opacity = std::clamp(shadow.mOpacity, 0.f, 1.f);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      const float a = std::clamp(alpha[static_cast<size_t>(y) * w + x] * opacity, 0.f, 1.f);
      mdata[static_cast<size_t>(y) * mstride + x] = static_cast<unsigned char>(a * 255.f + 0.5f);
    }
  }
  cairo_surface_mark_dirty(mask);

  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_set_device_scale(out, scale, scale);
  cairo_t* outer = mContext;
  mContext = cairo_create(out);
  const IRECT& b = layer->Bounds();
  cairo_translate(mContext, -b.L, -b.T);
  SetSourcePattern(shadow.mPattern, nullptr);
  cairo_surface_set_device_scale(mask, scale, scale);
  cairo_mask_surface(mContext, mask, b.L + shadow.mXOffset, b.T + shadow.mYOffset);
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
  layer->ReplaceSurface(out);
}

void IGraphics::DrawLayer(const ILayerPtr& layer, const IBlend* blend)
{
  if (!mContext || !layer || !layer->Surface())
    return;
  cairo_save(mContext);
  cairo_set_source_surface(mContext, layer->Surface(), layer->Bounds().L, layer->Bounds().T);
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
  return "leak:libfontconfig.so\n";
}
#endif
