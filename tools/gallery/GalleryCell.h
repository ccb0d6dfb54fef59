#pragma once

#include "GalleryPlugin.h"
#include "IGraphicsHeadless.h"

#include <functional>
#include <memory>
#include <string>

/** One picture of the gallery: controls on a headless surface of their own, with a plug-in of their own (so
 *  values and open menus of one picture never reach another), and a caption under them saying the state.
 *  Everything runs on the thread that renders the sheet, which stands in for the UI thread. */
class GalleryCell
{
public:
  using IRECT = iplug::igraphics::IRECT;
  /** Attaches the controls inside area and drives them, through their public interface, into the state
   * the picture shows. */
  using Build = std::function<void(GalleryCell& cell, const IRECT& area)>;

  static constexpr float kCaptionHeight = 20.f;

  GalleryCell(std::string caption, float width, float height, Build build);
  ~GalleryCell();
  GalleryCell(GalleryCell&&) noexcept;
  GalleryCell& operator=(GalleryCell&&) noexcept;

  float Width() const noexcept { return mWidth; }
  float Height() const noexcept { return mHeight; }
  const std::string& Caption() const noexcept { return mCaption; }

  /** Builds the picture afresh at the draw scale and draws its last frame (a full one); the fonts are read
   * from resourceDir. Throws std::runtime_error when the caption is wider than the picture. */
  void Render(float scale, const std::string& resourceDir);
  /** The surface of the last Render (null before). */
  const iplug::igraphics::IGraphicsHeadless* Surface() const noexcept { return mUI.get(); }

  // What the build functions use.
  iplug::igraphics::IGraphicsHeadless& UI() noexcept { return *mUI; }
  GalleryPlugin& Plug() noexcept { return *mPlug; }
  template <class T>
  T* Attach(T* control)
  {
    mUI->AttachControl(control);
    return control;
  }
  /** The editor opens: every control hears its parameter's value. */
  void Open() { mPlug->OnUIOpen(); }
  void Click(float x, float y);
  void RightClick(float x, float y);
  void DoubleClick(float x, float y);
  /** The pointer rests at (x, y): highlights a menu item under it. */
  void Hover(float x, float y);
  /** The pointer rests on an item of the open menu, which highlights it. */
  void HoverMenuItem(int idx);
  /** A click on an item of the open menu. */
  void ChooseMenuItem(int idx);
  /** Characters typed into the open text entry; a first call replaces the selected text. */
  void Type(const char* text);
  /** One editor frame: what changed is drawn (and the meters' ballistics step once). */
  void Frame();

private:
  std::string mCaption;
  float mWidth;
  float mHeight;
  Build mBuild;
  // The surface goes before the plug-in it points at.
  std::unique_ptr<GalleryPlugin> mPlug;
  std::unique_ptr<iplug::igraphics::IGraphicsHeadless> mUI;
};
