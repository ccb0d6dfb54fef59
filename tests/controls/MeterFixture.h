#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "ControlsFixture.h"
#include "IGraphics.h"

/** True when a meter offers a level or clip feed meant for another thread (the audio thread). */
template <class Meter>
concept MeterFedFromOtherThreads = requires(Meter& m)
{
  m.PostLevel(0.);
}
|| requires(Meter& m)
{
  m.PostLevel(0, 0.);
}
|| requires(Meter& m)
{
  m.PostClip();
};

/** The meters' style and pixel helpers. */
class MeterFixture : public ControlsFixture
{
protected:
  using IColor = iplug::igraphics::IColor;
  using IGraphics = iplug::igraphics::IGraphics;

  // Style colours, each easy to tell apart in a pixel.
  static constexpr IColor kBackground{255, 30, 30, 40};
  static constexpr IColor kLower{255, 0, 160, 0};
  static constexpr IColor kMiddle{255, 230, 200, 0};
  static constexpr IColor kUpper{255, 230, 30, 30};
  static constexpr IColor kTick{255, 255, 255, 255};
  static constexpr IColor kBase{255, 0, 0, 0}; // the surface under everything

  static iplug::igraphics::IVStyle MeterStyle()
  {
    using namespace iplug::igraphics;
    IVStyle style;
    style.colorSpec[kBG] = kBackground;
    style.colorSpec[kFG] = kLower;
    style.colorSpec[kX1] = kMiddle;
    style.colorSpec[kX2] = kUpper;
    style.colorSpec[kFR] = kTick;
    style.labelText = IText(10.f, COLOR_WHITE, "Roboto-Regular", EAlign::Center, EVAlign::Top);
    return style;
  }

  /** Only the scale shows: every other colour the meter draws with is transparent or black. */
  static iplug::igraphics::IVStyle ScaleOnlyStyle()
  {
    using namespace iplug::igraphics;
    IVStyle style = MeterStyle();
    for (int i : {kBG, kFG, kX1, kX2})
      style.colorSpec[i] = COLOR_TRANSPARENT;
    return style;
  }

  IColor Px(float x, float y) const { return ui->GetPixel(static_cast<int>(x), static_cast<int>(y)); }

  /** The largest channel difference between two surfaces' frames inside r (whole frames by default). */
  static int MaxDifference(const IGraphics& a, const IGraphics& b,
                           iplug::igraphics::IRECT r = iplug::igraphics::IRECT(0, 0, 1e6f, 1e6f))
  {
    int worst = 0;
    const int x1 = std::min(a.ImageWidth(), static_cast<int>(r.R));
    const int y1 = std::min(a.ImageHeight(), static_cast<int>(r.B));
    for (int y = static_cast<int>(r.T); y < y1; ++y)
      for (int x = static_cast<int>(r.L); x < x1; ++x)
      {
        const IColor p = a.GetPixel(x, y), q = b.GetPixel(x, y);
        worst = std::max(
            {worst, std::abs(p.A - q.A), std::abs(p.R - q.R), std::abs(p.G - q.G), std::abs(p.B - q.B)});
      }
    return worst;
  }
};

/** A control that draws whatever the test gives it: the expected picture, made with the surface's own
 *  operations, to compare a control's frame with. */
class SketchControl : public iplug::igraphics::IControl
{
public:
  SketchControl(const iplug::igraphics::IRECT& bounds, std::function<void(iplug::igraphics::IGraphics&)> draw)
      : IControl(bounds), mDraw(std::move(draw))
  {
  }
  void Draw(iplug::igraphics::IGraphics& g) override { mDraw(g); }

private:
  std::function<void(iplug::igraphics::IGraphics&)> mDraw;
};
