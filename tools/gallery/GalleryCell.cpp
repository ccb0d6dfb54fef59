/*
 * Builds one gallery picture on demand. Each Render throws away any earlier plug-in and headless
 * surface, makes a new pair, loads fonts and the panel background, and checks and attaches the
 * caption along the bottom. It then runs the Build callback on the area above the caption and
 * finishes with a full draw. The input helpers send synthetic mouse and key events to the surface,
 * so a build can drive controls into menus, text entry or hover states before that draw.
 */
#include "GalleryCell.h"

#include "GalleryLook.h"
#include "IPattern.h"
#include "ITextControl.h"

#include <utility>

using namespace iplug::igraphics;

GalleryCell::GalleryCell(std::string caption, float width, float height, Build build)
    : mCaption(std::move(caption)), mWidth(width), mHeight(height), mBuild(std::move(build))
{
}

GalleryCell::~GalleryCell()
{
  // The plug-in is detached from the surface before the surface is freed, so it keeps no pointer
  // to a freed UI.
  if (mPlug)
    mPlug->SetUI(nullptr, nullptr);
  mUI.reset();
}

GalleryCell::GalleryCell(GalleryCell&&) noexcept = default;
GalleryCell& GalleryCell::operator=(GalleryCell&&) noexcept = default;

void GalleryCell::Render(float scale, const std::string& resourceDir)
{
  // The same teardown as the destructor, so each Render starts from a fresh plug-in and surface
  // with no state from an earlier picture.
  if (mPlug)
    mPlug->SetUI(nullptr, nullptr);
  mUI.reset();
  mPlug = std::make_unique<GalleryPlugin>();
  mUI = std::make_unique<IGraphicsHeadless>(*mPlug, static_cast<int>(mWidth), static_cast<int>(mHeight), 60,
                                            scale);
  mPlug->SetUI(mUI.get(), mUI.get());
  mUI->SetResourcePath(resourceDir.c_str());
  GalleryLook::LoadFonts(*mUI);
  mUI->AttachPanelBackground(IPattern(GalleryLook::kPanel));
  // Throws before any control is attached when the caption is wider than the cell.
  GalleryLook::CheckFits(*mUI, GalleryLook::CaptionText(), mCaption, mWidth);
  mUI->AttachControl(new ITextControl(IRECT(0.f, mHeight - kCaptionHeight, mWidth, mHeight), mCaption.c_str(),
                                      GalleryLook::CaptionText()));
  // Build gets only the area above the caption: a 110 by 128 cell leaves it 110 by 108.
  mBuild(*this, IRECT(0.f, 0.f, mWidth, mHeight - kCaptionHeight));
  // The full draw comes after whatever frames the build drew, so it is the picture's last frame.
  mUI->Draw(true);
}

void GalleryCell::Click(float x, float y)
{
  // IMouseMod(true) marks the left button; the press and release at one point make a single click.
  mUI->OnMouseDown(x, y, IMouseMod(true));
  mUI->OnMouseUp(x, y, IMouseMod(true));
}

void GalleryCell::RightClick(float x, float y)
{
  // The second flag marks the right button, which opens the controls' context menus.
  mUI->OnMouseDown(x, y, IMouseMod(false, true));
  mUI->OnMouseUp(x, y, IMouseMod(false, true));
}

void GalleryCell::DoubleClick(float x, float y)
{
  mUI->OnMouseDblClick(x, y, IMouseMod(true));
}

void GalleryCell::Hover(float x, float y)
{
  mUI->OnMouseOver(x, y, IMouseMod());
}

void GalleryCell::HoverMenuItem(int idx)
{
  // Aims at the centre of the item's rectangle in the open menu.
  const IRECT r = mUI->GetPopupMenuItemRect(idx);
  Hover(r.MW(), r.MH());
}

void GalleryCell::ChooseMenuItem(int idx)
{
  const IRECT r = mUI->GetPopupMenuItemRect(idx);
  Click(r.MW(), r.MH());
}

void GalleryCell::Type(const char* text)
{
  // EKey::Text hands the whole string to the open text entry at once.
  mUI->OnKeyDown(EKey::Text, text);
}

void GalleryCell::Frame()
{
  mUI->Draw();
}
