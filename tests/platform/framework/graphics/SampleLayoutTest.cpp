/*
 * Builds one 400 by 300 editor on the fixture's Surface that holds every stock control, and checks
 * it in three ways. Rendered frames are compared with golden PNGs read through cairo, within a
 * small per-channel tolerance. Scripted mouse and key input is checked against the plug-in's
 * parameter values. Repainting only the dirty parts after single changes is checked against a full
 * redraw at several scales. Each test builds its own SampleLayout, so the tests share no state.
 */
#include "GraphicsFixture.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>

using namespace gfxtest;

namespace
{

// Style for the Time knob: thick pointer and arcs, a soft drop shadow, and a body drawn at 0.8 of
// the control's bounds, which leaves room for the label and value text.
IVStyle KnobStyle()
{
  IVStyle s;
  s.frameThickness = 2.f;
  s.pointerThickness = 8.f;
  s.layerShadowY = 6.f;
  s.layerShadowBlur = 10.f;
  s.layerShadowOpacity = 0.8f;
  s.widgetFrac = 0.8f;
  s.pointerInnerFrac = 0.7f;
  s.pointerOuterFrac = 1.08f;
  s.valueArcThickness = 8.f;
  s.trackArcThickness = 8.f;
  s.colorSpec = IVColorSpec{IColor(0, 0, 0, 0),        IColor(255, 32, 32, 32),   IColor(255, 32, 32, 32),
                            IColor(255, 230, 180, 42), IColor(255, 32, 32, 32),   IColor(255, 0, 0, 0),
                            IColor(255, 230, 180, 42), IColor(255, 230, 180, 42), IColor(80, 205, 67, 255)};
  s.labelText = IText(16.f, IColor(255, 240, 240, 240), "Roboto-Regular");
  s.valueText = IText(16.f, IColor(255, 255, 110, 0), "Roboto-Regular");
  return s;
}

// Rounded, framed style used by the group, toggle, switch and button, with larger label text and
// small dark value text.
IVStyle PanelStyle()
{
  IVStyle s;
  s.roundness = 0.1f;
  s.frameThickness = 3.f;
  s.layerShadowY = 4.f;
  s.layerShadowBlur = 6.f;
  s.layerShadowOpacity = 0.8f;
  s.colorSpec = IVColorSpec{IColor(255, 32, 32, 32), IColor(255, 200, 200, 200), IColor(255, 240, 240, 240),
                            IColor(255, 70, 70, 70), IColor(40, 255, 255, 255),  IColor(255, 0, 0, 0),
                            IColor(255, 0, 0, 0),    IColor(255, 0, 255, 0),     IColor(255, 0, 0, 255)};
  s.labelText = IText(20.f, IColor(255, 240, 240, 240), "Roboto-Regular");
  s.valueText = IText(14.f, IColor(255, 20, 20, 20), "Roboto-Regular");
  return s;
}

/** Every stock control on one 400 by 300 editor. */
struct SampleLayout : Surface
{
  // Typed pointers into controls that the IGraphics owns after AttachControl; the tests use them
  // to set values and read bounds directly.
  IVKnobControl* knob;
  IVToggleControl* toggle;
  IVSwitchControl* sw;
  ICaptionControl* caption;
  IControl* button;
  ITextControl* title;
  // Counts runs of the button's action, so AnswersScriptedInput can tell that a click reached it.
  int buttonClicks = 0;

  explicit SampleLayout(float scale = 1.f) : Surface(400, 300, scale)
  {
    IGraphics& ui = *g;
    // Twenty-pixel corner resizer in Scale mode; its triangle is what the first spot check in
    // RendersLikeItsGoldenPicture looks for in the bottom-right corner.
    ui.AttachCornerResizer(new ICornerResizerControl(ui.GetBounds(), 20), EUIResizerMode::Scale, false);
    ui.AttachPanelBackground(IPattern::CreateRadialGradient(
        200, 0, 200, {IColorStop(IColor(255, 110, 67, 0), 0.f), IColorStop(IColor(255, 40, 32, 0), 1.f)}));
    ui.AttachControl(new IVGroupControl(IRECT(10, 10, 190, 290), "Group", 0.f, PanelStyle()));
    const ISVG blue = ui.LoadSVG(DataPath("blue.svg").c_str());
    const ISVG red = ui.LoadSVG(DataPath("red.svg").c_str());
    // Tags 994 and 997 let the repaint test look both pictures up again; red is attached after
    // blue, so it draws on top at half opacity and the mixed colour at (100, 130) comes from both.
    ui.AttachControl(new ISVGControl(IRECT(30, 60, 170, 200), blue), 994);
    ui.AttachControl(new ISVGControl(IRECT(30, 60, 170, 200), red), 997)
        ->SetBlend(IBlend(EBlend::Default, 0.5f));
    // AttachControl returns a plain IControl*, so each pointer is cast back to the type that was
    // attached.
    caption = static_cast<ICaptionControl*>(ui.AttachControl(new ICaptionControl(
        IRECT(40, 230, 160, 270), kCount, IText(18.f, COLOR_WHITE), IColor(255, 60, 60, 60), true)));
    knob = static_cast<IVKnobControl*>(ui.AttachControl(new IVKnobControl(
        IRECT(200, 10, 300, 140), kTime, "Time", KnobStyle(), true, false, EDirection::Vertical, 4.0)));
    toggle = static_cast<IVToggleControl*>(ui.AttachControl(
        new IVToggleControl(IRECT(305, 10, 395, 70), kSwitch, "Toggle", PanelStyle(), "off", "on")));
    sw = static_cast<IVSwitchControl*>(
        ui.AttachControl(new IVSwitchControl(IRECT(305, 80, 395, 140), kCount, "Switch", PanelStyle())));
    // The action captures this, so clicks must only arrive while this SampleLayout is alive; it
    // keeps the stock splash behaviour and adds the count.
    button = ui.AttachControl(new IVButtonControl(
        IRECT(210, 160, 390, 200),
        [this](IControl* c)
        {
          SplashClickActionFunc(c);
          ++buttonClicks;
        },
        "PRESS", PanelStyle(), true, true, EVShape::Rectangle));
    title = static_cast<ITextControl*>(
        ui.AttachControl(new ITextControl(IRECT(210, 220, 390, 260), "Sample layout",
                                          IText(22.f, IColor(255, 127, 127, 127)), COLOR_TRANSPARENT, true)));
    // Sends the current parameter values to the controls, so knob, toggle, switch and caption
    // start out showing the plug-in's state.
    plug.OnUIOpen();
  }
};

/** Largest channel difference against a PNG file, or -1 when it cannot be read or has another size. */
int MaxDifference(const IGraphics& g, const std::string& path)
{
  // cairo returns an error surface rather than null on failure, so the status is checked and the
  // surface is still destroyed.
  cairo_surface_t* golden = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(golden) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(golden);
    return -1;
  }
  // Stays -1 when the golden image's size differs from the rendered frame, which CompareWithGolden
  // reports as missing or of another size.
  int worst = -1;
  const int w = cairo_image_surface_get_width(golden), h = cairo_image_surface_get_height(golden);
  if (w == g.ImageWidth() && h == g.ImageHeight())
  {
    worst = 0;
    const unsigned char* data = cairo_image_surface_get_data(golden);
    const int stride = cairo_image_surface_get_stride(golden);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
      {
        // cairo stores each pixel as a native-endian 32-bit ARGB word, so on little-endian
        // machines p[0], p[1] and p[2] are blue, green and red.
        const unsigned char* p = data + y * stride + x * 4; // opaque frames: no premultiplication to undo
        const IColor c = g.GetPixel(x, y);
        worst = std::max({worst, std::abs(p[2] - c.R), std::abs(p[1] - c.G), std::abs(p[0] - c.B)});
      }
  }
  cairo_surface_destroy(golden);
  return worst;
}

void CompareWithGolden(const IGraphics& g, const char* name)
{
  const std::string path = DataPath(name);
  // In update mode the frame is first written over the golden file, so the comparison below then
  // finds a difference of 0.
  if (std::getenv("VC_UPDATE_GOLDEN"))
  {
    ASSERT_TRUE(g.WritePNG(path.c_str()));
  }
  // The frame is always saved under the test temp directory, so a failed comparison names a file
  // that can be opened next to the golden one.
  const std::string actual = std::string(::testing::TempDir()) + name;
  g.WritePNG(actual.c_str());
  const int diff = MaxDifference(g, path);
  EXPECT_GE(diff, 0) << "golden " << path << " missing or of another size; this frame: " << actual;
  // Up to 24 of 255 per channel is tolerated, which absorbs small antialiasing and gradient
  // rounding between runs.
  EXPECT_LE(diff, 24) << "frame " << actual << " differs from " << path;
}

} // namespace

TEST(SampleLayout, RendersLikeItsGoldenPicture)
{
  SampleLayout s;
  // Draw(true) repaints the whole surface rather than only dirty controls, so the frame does not
  // depend on earlier draws.
  s.g->Draw(true);
  CompareWithGolden(*s.g, "sample-layout.png");

  // A few spot checks that do not depend on the golden file.
  EXPECT_NE(s.g->GetPixel(396, 296),
            s.g->GetPixel(384, 284)); // resizer triangle over the panel, below its diagonal
  // With red at 0.5 opacity over blue, red is about 255 × 0.5 ≈ 128 and blue keeps about half of
  // 255, each within 3.
  const IColor mixed = s.g->GetPixel(100, 130);
  EXPECT_NEAR(mixed.R, 128, 3); // red at half weight over blue
  EXPECT_NEAR(mixed.B, 127, 3);
  // The title's rect is resized to its measured text and centred on the given one: (210 + 390) / 2
  // = 300, and the text is narrower than the 180-pixel rect.
  EXPECT_NEAR(s.title->GetRECT().MW(), 300.f, 0.01f); // measured and centred on the given rect
  EXPECT_LT(s.title->GetRECT().W(), 180.f);

  // The caption's value menu, drawn inside the editor.
  s.g->OnMouseDown(100, 250, IMouseMod(false, true));
  ASSERT_TRUE(s.g->IsPopupMenuOpen());
  s.g->Draw(true);
  CompareWithGolden(*s.g, "sample-layout-menu.png");
}

TEST(SampleLayout, AnswersScriptedInput)
{
  SampleLayout s;
  IGraphics& g = *s.g;
  // Toggle, switch, button, knob drag, caption menu, typed knob value.
  g.OnMouseDown(350, 50, IMouseMod(true));
  g.OnMouseUp(350, 50, IMouseMod(true));
  g.OnMouseDown(350, 120, IMouseMod(true));
  g.OnMouseUp(350, 120, IMouseMod(true));
  g.OnMouseDown(300, 180, IMouseMod(true));
  g.OnMouseUp(300, 180, IMouseMod(true));
  g.OnMouseDown(250, 70, IMouseMod(true));
  // A 26-pixel upward drag on the Time knob, whose bounds are 130 pixels tall.
  g.OnMouseDrag(250, 44, 0, -26, IMouseMod(true));
  g.OnMouseUp(250, 44, IMouseMod(true));
  EXPECT_EQ(s.plug.GetParam(kSwitch)->Value(), 1.);
  EXPECT_EQ(s.plug.GetParam(kCount)->Value(), 2.);
  EXPECT_EQ(s.buttonClicks, 1);
  // Worked: the default 20 on a 1 to 100 range is 19/99; 26 / 130 / 4 = 0.05 more gives 1 +
  // (0.1919 + 0.05) × 99 = 24.95, which rounds to 25.
  EXPECT_EQ(s.plug.GetParam(kTime)->Value(),
            std::round(1 + (19.0 / 99 + 0.05) * 99)); // 26 px of 130 at gearing 4
  EXPECT_EQ(s.caption->GetValue(), 1.);

  g.OnMouseDown(100, 250, IMouseMod(false, true)); // caption: right click opens the value menu
  ASSERT_TRUE(g.IsPopupMenuOpen());
  // Clicking the centre of the first menu entry picks the parameter's first value, so kCount drops
  // to 0.
  const IRECT first = g.GetPopupMenuItemRect(0);
  g.OnMouseDown(first.MW(), first.MH(), IMouseMod(true));
  EXPECT_EQ(s.plug.GetParam(kCount)->Value(), 0.);
  EXPECT_EQ(s.sw->GetValue(), 0.); // the other control of the parameter follows

  // A left click in the knob's value band opens text entry; two backspaces clear the shown text,
  // then "75" and Return commit 75 to kTime.
  const IRECT valueBand = s.knob->GetValueBounds();
  g.OnMouseDown(valueBand.MW(), valueBand.MH(), IMouseMod(true));
  ASSERT_TRUE(g.IsTextEntryOpen());
  g.OnKeyDown(EKey::Backspace);
  g.OnKeyDown(EKey::Backspace);
  g.OnKeyDown(EKey::Text, "75");
  g.OnKeyDown(EKey::Return);
  EXPECT_EQ(s.plug.GetParam(kTime)->Value(), 75.);
}

// Repaint regions are widened to whole device pixels, so at any scale the pieces add up to the whole frame.
TEST(SampleLayout, RepaintingOnlyWhatChangedGivesTheSameFrameAsAFullRedraw)
{
  // Fractional scales such as 0.75 and 1.5 put control edges between device pixels, where a
  // partial repaint could leave seams.
  for (float scale : {1.f, 0.75f, 1.5f, 2.f})
  {
    SCOPED_TRACE(scale);
    SampleLayout s(scale);
    IGraphics& g = *s.g;
    g.Draw(true);
    // Reads every pixel of the current frame, so a partial draw and a full redraw can be compared
    // exactly.
    auto frame = [&g]
    {
      std::vector<IColor> px;
      for (int y = 0; y < g.ImageHeight(); ++y)
        for (int x = 0; x < g.ImageWidth(); ++x)
          px.push_back(g.GetPixel(x, y));
      return px;
    };
    // A knob turns, a picture moves and another hides, the toggle and the caption change: each a
    // separate redraw.
    const std::vector<std::function<void()>> changes = {
        [&]
        {
          s.knob->SetValue(0.9);
          // Marks the knob for repainting without running its action, so only drawing is
          // exercised.
          s.knob->SetDirty(false);
        },
        [&] { g.GetControlWithTag(997)->SetRECT(IRECT(60, 90, 140, 170)); },
        [&] { g.GetControlWithTag(994)->Hide(true); },
        [&]
        {
          s.toggle->SetValue(1.);
          s.toggle->SetDirty(false);
        },
        [&] { g.GetControlWithTag(994)->Hide(false); },
        [&]
        {
          s.caption->SetValue(1.);
          s.caption->SetDirty(false);
        }};
    // Each step: apply one change, draw only what is dirty and keep that frame, then redraw
    // everything and require identical pixels.
    for (size_t i = 0; i < changes.size(); ++i)
    {
      changes[i]();
      // Draw() returns true only when something was dirty, so each change must have scheduled a
      // repaint.
      ASSERT_TRUE(g.Draw()) << "change " << i;
      const std::vector<IColor> partial = frame();
      g.Draw(true);
      EXPECT_TRUE(partial == frame()) << "change " << i;
    }
    EXPECT_FALSE(g.Draw()); // nothing left to draw
  }
}
