#pragma once

#include "IGraphics.h"
#include "IVStyle.h"

#include <stdexcept>
#include <string>

/** The gallery's colours, fonts and text styles, shared by the sheet and its pictures. */
class GalleryLook
{
public:
  using IColor = iplug::igraphics::IColor;
  using IText = iplug::igraphics::IText;

  static constexpr IColor kSheet{255, 20, 20, 24};
  static constexpr IColor kPanel{255, 38, 38, 44};
  static constexpr IColor kPanelEdge{255, 62, 62, 70};
  static constexpr IColor kTitle{255, 230, 180, 42};
  static constexpr IColor kLightText{255, 225, 225, 230};
  static constexpr IColor kDimText{255, 150, 150, 160};

  /** The framework's default font and the two the editor uses, from the surface's resource folder. */
  static void LoadFonts(iplug::igraphics::IGraphics& g)
  {
    g.LoadFont(iplug::igraphics::DEFAULT_FONT, "Roboto-Regular.ttf");
    g.LoadFont("Text", "TitilliumWeb-Regular.ttf");
    g.LoadFont("Title", "Oxanium-Medium.ttf");
  }

  /** Throws std::runtime_error when the text, measured in the surface's fonts, is wider than width: a
   * clipped caption or heading would go unseen in a picture nobody reads closely. */
  static void CheckFits(iplug::igraphics::IGraphics& g, const IText& text, const std::string& str,
                        float width)
  {
    iplug::igraphics::IRECT bounds;
    if (g.MeasureText(text, str.c_str(), bounds) > width)
      throw std::runtime_error("\"" + str + "\" is wider than its place (" +
                               std::to_string(static_cast<int>(width)) + " px)");
  }

  /** A picture's caption: the state it shows. */
  static IText CaptionText() { return IText(12.f, kDimText, "Roboto-Regular"); }
  /** A panel's heading: the class name. */
  static IText TitleText()
  {
    return IText(17.f, kTitle, "Title", iplug::igraphics::EAlign::Near, iplug::igraphics::EVAlign::Middle);
  }
  /** The line under a heading: what the class is. */
  static IText BlurbText()
  {
    return IText(13.f, kDimText, "Text", iplug::igraphics::EAlign::Near, iplug::igraphics::EVAlign::Middle);
  }
  /** The framework's default look with light texts on the dark panels and no box behind the widget. */
  static iplug::igraphics::IVStyle ControlStyle()
  {
    iplug::igraphics::IVStyle style;
    style.colorSpec.mColors[iplug::igraphics::kBG] = IColor(0, 0, 0, 0);
    style.labelText.mFGColor = kLightText;
    style.valueText.mFGColor = kLightText;
    return style;
  }
};
