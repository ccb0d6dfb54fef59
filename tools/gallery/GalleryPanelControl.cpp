/*
 * Draws one gallery panel behind its pictures: a filled rounded rectangle with an edge line, then
 * the class title and a one-line blurb stacked at the top. The control ignores the mouse, so
 * clicks reach the pictures.
 */
#include "GalleryPanelControl.h"

#include "GalleryLook.h"
#include "IGraphics.h"

#include <utility>

using namespace iplug::igraphics;

namespace
{
constexpr float kCornerRadius = 6.f;
} // namespace

GalleryPanelControl::GalleryPanelControl(const IRECT& bounds, std::string title, std::string blurb)
    : IControl(bounds), mTitle(std::move(title)), mBlurb(std::move(blurb))
{
  SetIgnoreMouse(true);
}

void GalleryPanelControl::Draw(IGraphics& g)
{
  const IRECT& r = GetRECT();
  g.FillRoundRect(GalleryLook::kPanel, r, kCornerRadius);
  // Inset by half a pixel so the one-pixel edge falls on whole pixels inside the bounds.
  g.DrawRoundRect(GalleryLook::kPanelEdge, r.GetPadded(-0.5f), kCornerRadius);
  const float x = r.L + kTextInset;
  g.DrawText(GalleryLook::TitleText(), mTitle.c_str(), IRECT(x, r.T + 6.f, r.R - kTextInset, r.T + 26.f));
  g.DrawText(GalleryLook::BlurbText(), mBlurb.c_str(), IRECT(x, r.T + 26.f, r.R - kTextInset, r.T + 42.f));
}
