#pragma once

#include "IControl.h"

#include <string>

/** The box around one class's pictures on the sheet: a rounded panel with the class name and a line on what
 *  the class is. UI thread. */
class GalleryPanelControl : public iplug::igraphics::IControl
{
public:
  static constexpr float kHeadingHeight = 46.f;
  /** Space between the panel's sides and its heading's texts. */
  static constexpr float kTextInset = 12.f;

  GalleryPanelControl(const iplug::igraphics::IRECT& bounds, std::string title, std::string blurb);

  /** Panel, edge, heading. UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;

private:
  std::string mTitle;
  std::string mBlurb;
};
