/*
 * Draws into test surfaces and checks the resulting pixels: rectangle coverage at several scales,
 * text placement and measuring, SVG fitting and blending, layer drop shadows, arcs, gradients,
 * data lines, and the order of panel, controls and resizer. A large part covers partial repaints:
 * the frame's repaint area, clip regions inside a control, drawing that spills past a control's
 * rectangle or its reported extent, and a value posted while a neighbour is repainted. Most tests
 * attach a LambdaControl whose callback holds the drawing, call Draw, and then read back pixels or
 * the bounds of everything drawn.
 */
#include "GraphicsFixture.h"

#include <atomic>
#include <cmath>
#include <limits>

using namespace gfxtest;

namespace
{

// True when each of A, R, G and B differs by at most tol.
bool Near(const IColor& a, const IColor& b, int tol)
{
  return std::abs(a.A - b.A) <= tol && std::abs(a.R - b.R) <= tol && std::abs(a.G - b.G) <= tol &&
         std::abs(a.B - b.B) <= tol;
}

} // namespace

// At scale 2 the 30 by 30 rectangle must cover exactly 60 × 60 = 3600 device pixels, and every
// pixel outside it must keep another colour.
TEST(IGraphicsDrawing, FilledRectangleCoversExactlyItsPixelsAtEachScale)
{
  const IColor fill(255, 10, 200, 30);
  const IRECT r(20, 10, 50, 40);
  for (float scale : {1.f, 2.f})
  {
    Surface s(100, 60, scale);
    s.g->AttachControl(
        new LambdaControl(s.g->GetBounds(), [&](IGraphics& g, IControl&) { g.FillRect(fill, r); }));
    ASSERT_TRUE(s.g->Draw());
    ASSERT_EQ(s.g->ImageWidth(), static_cast<int>(100 * scale));
    int covered = 0;
    for (int y = 0; y < s.g->ImageHeight(); ++y)
      for (int x = 0; x < s.g->ImageWidth(); ++x)
      {
        const bool inside = x >= r.L * scale && x < r.R * scale && y >= r.T * scale && y < r.B * scale;
        const IColor px = s.g->GetPixel(x, y);
        ASSERT_EQ(px == fill, inside) << "scale " << scale << " pixel " << x << "," << y;
        covered += inside;
      }
    EXPECT_EQ(covered, static_cast<int>(r.W() * r.H() * scale * scale));
  }
}

TEST(IGraphicsDrawing, TextLandsInItsBoxByAlignment)
{
  const IRECT box(40, 20, 160, 80);
  struct Case
  {
    EAlign align;
    EVAlign valign;
  };
  const Case cases[] = {{EAlign::Near, EVAlign::Top},   {EAlign::Center, EVAlign::Middle},
                        {EAlign::Far, EVAlign::Bottom}, {EAlign::Near, EVAlign::Bottom},
                        {EAlign::Far, EVAlign::Top},    {EAlign::Center, EVAlign::Top}};
  for (const Case& c : cases)
  {
    Surface s(200, 100);
    const IText text(20.f, COLOR_WHITE, "Roboto-Regular", c.align, c.valign);
    s.g->AttachControl(new LambdaControl(s.g->GetBounds(),
                                         [&](IGraphics& g, IControl&) { g.DrawText(text, "Hello", box); }));
    s.g->Draw();
    const IRECT ink = s.InkBounds();
    ASSERT_FALSE(ink.Empty());
    // Inside the box, and against the edges the alignment names.
    EXPECT_GE(ink.L, box.L);
    EXPECT_LE(ink.R, box.R);
    EXPECT_GE(ink.T, box.T);
    EXPECT_LE(ink.B, box.B);
    // Slack for the glyph side bearing between the box edge and the first inked pixel.
    const float slack = 4.f;
    if (c.align == EAlign::Near)
    {
      EXPECT_LT(ink.L - box.L, slack);
    }
    if (c.align == EAlign::Far)
    {
      EXPECT_LT(box.R - ink.R, slack);
    }
    if (c.align == EAlign::Center)
    {
      EXPECT_NEAR(ink.MW(), box.MW(), 2.f);
    }
    if (c.valign == EVAlign::Top)
    {
      EXPECT_LT(ink.T - box.T, 8.f);
    }
    if (c.valign == EVAlign::Bottom)
    {
      EXPECT_LT(box.B - ink.B, 8.f);
    }
    if (c.valign == EVAlign::Middle)
    {
      EXPECT_NEAR(ink.MH(), box.MH(), 3.f);
    }
  }
}

TEST(IGraphicsDrawing, TextBoundsHoldWhereTheTextIsDrawnAlsoPastASmallBox)
{
  // A box narrower and lower than the text: the text spills past it, and its bounds say where.
  const IRECT box(90, 45, 110, 55);
  for (const EAlign align : {EAlign::Near, EAlign::Center, EAlign::Far})
    for (const EVAlign valign : {EVAlign::Top, EVAlign::Middle, EVAlign::Bottom})
      for (const float angle : {0.f, 30.f})
      {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(align) << " " << static_cast<int>(valign) << " " << angle);
        Surface s(200, 100);
        const IText text(20.f, COLOR_WHITE, "Roboto-Regular", align, valign, angle);
        s.g->AttachControl(new LambdaControl(s.g->GetBounds(), [&](IGraphics& g, IControl&)
                                             { g.DrawText(text, "-120", box); }));
        s.g->Draw();
        const IRECT ink = s.InkBounds();
        // The bounds must say where the ink actually lands, including rotation and text that
        // spills past a box smaller than the text.
        const IRECT bounds = s.g->GetTextBounds(text, "-120", box);
        ASSERT_FALSE(ink.Empty());
        // "-120" at size 20 is wider than the 20-pixel box, so the bounds must reach past it.
        EXPECT_GT(bounds.W(), box.W());
        // Antialiased edges may reach into the next pixel.
        EXPECT_GE(ink.L, std::floor(bounds.L) - 1.f);
        EXPECT_LE(ink.R, std::ceil(bounds.R) + 1.f);
        EXPECT_GE(ink.T, std::floor(bounds.T) - 1.f);
        EXPECT_LE(ink.B, std::ceil(bounds.B) + 1.f);
      }
}

TEST(IGraphicsDrawing, MeasuredTextGivesAdvanceAndLineHeightCentredOnTheBox)
{
  Surface s;
  const IText text(20.f, COLOR_WHITE, "Roboto-Regular");
  IRECT one(100, 50, 100, 50), two(100, 50, 100, 50);
  // MeasureText returns the advance and resizes the zero-size rectangle to width by line height,
  // centred on its old middle point (100, 50).
  const float w1 = s.g->MeasureText(text, "Wide", one);
  const float w2 = s.g->MeasureText(text, "WideWide", two);
  EXPECT_GT(w1, 20.f);
  // Twice the text gives twice the advance, within 0.01.
  EXPECT_NEAR(w2, 2.f * w1, 0.01f);
  EXPECT_NEAR(one.MW(), 100.f, 1e-4f);
  EXPECT_NEAR(one.MH(), 50.f, 1e-4f);
  EXPECT_NEAR(one.W(), w1, 1e-4f);
  EXPECT_GT(one.H(), 20.f); // line height of Roboto at size 20
  EXPECT_LT(one.H(), 30.f);
}

TEST(IGraphicsDrawing, SvgAtBlendWeightMixesWithThePictureBelowInProportion)
{
  for (float w : {0.f, 0.25f, 0.5f, 1.f})
  {
    Surface s(100, 60);
    const ISVG blue = s.g->LoadSVG(DataPath("blue.svg").c_str());
    const ISVG red = s.g->LoadSVG(DataPath("red.svg").c_str());
    ASSERT_TRUE(blue.IsValid() && red.IsValid());
    EXPECT_FLOAT_EQ(red.W(), 40.f);
    const IRECT r(10, 10, 50, 50);
    s.g->AttachControl(new ISVGControl(r, blue));
    IControl* top = s.g->AttachControl(new ISVGControl(r, red));
    // The red SVG on top at weight w should give red near 255·w and blue near 255·(1 − w) at the
    // shared centre pixel.
    top->SetBlend(IBlend(EBlend::Default, w));
    s.g->Draw();
    const IColor px = s.g->GetPixel(30, 30);
    EXPECT_NEAR(px.R, 255 * w, 2) << "weight " << w;
    EXPECT_NEAR(px.B, 255 * (1 - w), 2) << "weight " << w;
  }
}

TEST(IGraphicsDrawing, SvgIsFittedUniformlyAndCentred)
{
  Surface s(100, 100);
  const ISVG tall = s.g->LoadSVG(DataPath("tall.svg").c_str());
  ASSERT_TRUE(tall.IsValid());
  EXPECT_FLOAT_EQ(tall.H(), 40.f); // 40pt at 72 dpi
  s.g->AttachControl(new ISVGControl(IRECT(0, 10, 100, 90), tall));
  s.g->Draw();
  // 10 by 40 fitted into 100 by 80: 20 by 80, centred at x = 50.
  EXPECT_EQ(s.InkBounds(), IRECT(40, 10, 60, 90));
}

TEST(IGraphicsDrawing, MissingPictureAndFontLeaveInvalidHandles)
{
  Surface s;
  // A missing SVG gives an invalid handle, and a missing font makes LoadFont return false.
  EXPECT_FALSE(s.g->LoadSVG("no-such-file.svg").IsValid());
  EXPECT_FALSE(s.g->LoadFont("X", "no-such-font.ttf"));
  // Drawing an empty ISVG must leave no ink.
  s.g->AttachControl(new ISVGControl(IRECT(0, 0, 50, 50), ISVG()));
  s.g->Draw();
  EXPECT_TRUE(s.InkBounds().Empty());
}

TEST(IGraphicsDrawing, LayerDropShadowLiesAtItsOffsetUnderTheContent)
{
  const IRECT square(30, 30, 50, 50);
  const IColor shadowColor(255, 0, 255, 0);
  struct Case
  {
    float dx, dy, blur;
  };
  for (const Case c : {Case{10, 6, 0}, Case{-8, 12, 0}, Case{10, 6, 4}})
  {
    Surface s(100, 100);
    s.g->AttachControl(new LambdaControl(
        s.g->GetBounds(),
        [&](IGraphics& g, IControl& self)
        {
          g.StartLayer(&self, self.GetRECT());
          g.FillRect(COLOR_WHITE, square);
          ILayerPtr layer = g.EndLayer();
          // The last argument true keeps the content drawn over the shadow.
          g.ApplyLayerDropShadow(layer, IShadow(IPattern(shadowColor), c.blur, c.dx, c.dy, 1.f, true));
          g.DrawLayer(layer);
        }));
    s.g->Draw();
    // Content on top, shadow where the square lands after the offset, nothing on the far side.
    EXPECT_EQ(s.g->GetPixel(40, 40), COLOR_WHITE);
    // A probe 8 pixels past the centre towards the offset; for dx 10, dy 6 it is (58, 54), inside
    // the shadow at 40..60 by 36..56 and outside the square.
    const int sx = static_cast<int>(square.MW() + c.dx + (c.dx > 0 ? 8 : -8));
    const int sy = static_cast<int>(square.MH() + c.dy + (c.dy > 0 ? 8 : -8));
    const IColor shadow = s.g->GetPixel(sx, sy);
    if (c.blur == 0)
      EXPECT_EQ(shadow, shadowColor);
    else
      EXPECT_GT(shadow.G, 100);
    EXPECT_EQ(shadow.R, 0);
    // The mirror probe, 40 − 10 − 8 = 22 for the first case, lies outside both the square and the
    // shadow.
    const int ox = static_cast<int>(square.MW() - c.dx - (c.dx > 0 ? 8 : -8));
    EXPECT_EQ(s.g->GetPixel(ox, static_cast<int>(square.MH())), COLOR_BLACK);
  }
}

TEST(IGraphicsDrawing, BlurSoftensTheShadowEdge)
{
  auto edge = [](float blur)
  {
    Surface s(100, 100);
    s.g->AttachControl(new LambdaControl(
        s.g->GetBounds(),
        [&](IGraphics& g, IControl& self)
        {
          g.StartLayer(&self, self.GetRECT());
          g.FillRect(COLOR_WHITE, IRECT(30, 30, 50, 50));
          ILayerPtr layer = g.EndLayer();
          // The last argument false leaves the content out, so only the shadow, moved 20 pixels
          // right to 50..70, is sampled.
          g.ApplyLayerDropShadow(layer, IShadow(IPattern(IColor(255, 0, 255, 0)), blur, 20, 0, 1.f, false));
          g.DrawLayer(layer);
        }));
    s.g->Draw();
    return std::vector<int>{s.g->GetPixel(48, 40).G, s.g->GetPixel(52, 40).G, s.g->GetPixel(60, 40).G};
  };
  const std::vector<int> sharp = edge(0.f), soft = edge(6.f);
  // Sharp: 48 lies just left of the shadow, 52 just inside it, and 60 in its middle.
  EXPECT_EQ(sharp, (std::vector<int>{0, 255, 255}));
  EXPECT_GT(soft[0], 0);   // spreads outside the moved square
  EXPECT_LT(soft[1], 255); // and fades inside its edge
  EXPECT_GT(soft[2], 200); // the middle stays dense
}

TEST(IGraphicsDrawing, AnglesAreDegreesFromUpGoingClockwise)
{
  Surface s(100, 100);
  s.g->AttachControl(new LambdaControl(
      s.g->GetBounds(),
      [](IGraphics& g, IControl&)
      {
        // Angles are in degrees, 0 points up and the angle grows clockwise, so 0 to 90 is the
        // upper-right quarter.
        g.FillArc(COLOR_WHITE, 50, 50, 40, 0, 90);  // upper-right quarter
        g.FillArc(COLOR_WHITE, 50, 50, 40, 90, 90); // empty: end not after start
        // Angle 180 points down, so the line runs from radius 10 to 40 below the centre and covers
        // (50, 80).
        g.DrawRadialLine(IColor(255, 255, 0, 0), 50, 50, 180, 10, 40, nullptr, 3.f); // straight down
      }));
  s.g->Draw();
  EXPECT_EQ(s.g->GetPixel(65, 35), COLOR_WHITE);
  EXPECT_EQ(s.g->GetPixel(35, 35), COLOR_BLACK);
  EXPECT_EQ(s.g->GetPixel(65, 65), COLOR_BLACK);
  EXPECT_EQ(s.g->GetPixel(50, 80), IColor(255, 255, 0, 0));
  // Above and left of the centre: outside the quarter, so it stays black.
  EXPECT_EQ(s.g->GetPixel(45, 20), COLOR_BLACK);
}

TEST(IGraphicsDrawing, ArcsWithAnglesOrRadiiThatAreNotFiniteDrawNothing)
{
  // Cairo asserts on such angles, which would end the host.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case
  {
    float r, a1, a2;
  };
  const Case cases[] = {{40, kNaN, kNaN}, {40, kNaN, 90}, {40, 0, kNaN}, {40, -kInf, kInf},
                        {40, 0, kInf},    {kNaN, 0, 90},  {kInf, 0, 90}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "r " << c.r << ", " << c.a1 << " to " << c.a2);
    Surface s(100, 100);
    s.g->AttachControl(new LambdaControl(s.g->GetBounds(),
                                         [c](IGraphics& g, IControl&)
                                         {
                                           // Each case goes through both path arcs, with a move
                                           // and a close, and through FillArc and DrawArc, and
                                           // none of them may leave any ink.
                                           g.PathClear();
                                           g.PathMoveTo(50, 50);
                                           g.PathArc(50, 50, c.r, c.a1, c.a2, EWinding::CW);
                                           g.PathArc(50, 50, c.r, c.a1, c.a2, EWinding::CCW);
                                           g.PathClose();
                                           g.PathFill(IPattern(COLOR_WHITE));
                                           g.FillArc(COLOR_WHITE, 50, 50, c.r, c.a1, c.a2);
                                           g.DrawArc(COLOR_WHITE, 50, 50, c.r, c.a1, c.a2, nullptr, 3.f);
                                         }));
    // The forced full redraw makes sure every control is drawn.
    s.g->Draw(true);
    EXPECT_TRUE(s.InkBounds().Empty());
  }
}

TEST(IGraphicsDrawing, GradientsRunFromFirstStopToLast)
{
  Surface s(100, 100);
  s.g->AttachControl(new LambdaControl(
      s.g->GetBounds(),
      [](IGraphics& g, IControl&)
      {
        g.PathRect(IRECT(0, 0, 100, 50));
        // Horizontal gradient from red at x 0 to blue at x 100 over the top half.
        g.PathFill(IPattern::CreateLinearGradient(
            0, 0, 100, 0,
            {IColorStop(IColor(255, 255, 0, 0), 0.f), IColorStop(IColor(255, 0, 0, 255), 1.f)}));
        g.PatternFill(IPattern::CreateRadialGradient(
                          50, 75, 25, {IColorStop(COLOR_WHITE, 0.f), IColorStop(COLOR_BLACK, 1.f)}),
                      IRECT(0, 50, 100, 100));
      }));
  s.g->Draw();
  EXPECT_TRUE(Near(s.g->GetPixel(0, 25), IColor(255, 255, 0, 0), 3));
  EXPECT_TRUE(Near(s.g->GetPixel(99, 25), IColor(255, 0, 0, 255), 3));
  // Halfway across, the channels mix equally, at about 127 each.
  EXPECT_TRUE(Near(s.g->GetPixel(50, 25), IColor(255, 127, 0, 127), 3));
  EXPECT_TRUE(Near(s.g->GetPixel(50, 75), COLOR_WHITE, 12));
  // The corner lies beyond the radial's radius of 25, so it gets the last stop, black.
  EXPECT_TRUE(Near(s.g->GetPixel(5, 95), COLOR_BLACK, 1));
}

TEST(IGraphicsDrawing, DrawDataPlacesPointsOverTheArea)
{
  Surface s(100, 100);
  float heights[] = {0.5f, 0.5f, 1.f};
  float positions[] = {NAN, 0.5f, 1.f};
  s.g->AttachControl(new LambdaControl(
      s.g->GetBounds(), [&](IGraphics& g, IControl&)
      { g.DrawData(COLOR_WHITE, IRECT(0, 0, 100, 100), heights, 3, positions, nullptr, 2.f, true); }));
  s.g->Draw();
  // With fill on, the area under the line is white and the area above it stays black.
  EXPECT_EQ(s.g->GetPixel(25, 75), COLOR_WHITE); // under the flat half
  EXPECT_EQ(s.g->GetPixel(25, 25), COLOR_BLACK); // above it
  EXPECT_EQ(s.g->GetPixel(95, 20), COLOR_WHITE); // under the rise to the top
}

TEST(IGraphicsDrawing, PanelDrawsFirstResizerLastAndHiddenControlsNotAtAll)
{
  Surface s(100, 100);
  // The resizer is attached before the panel and the controls, and still ends on top.
  s.g->AttachCornerResizer(new ICornerResizerControl(s.g->GetBounds(), 20, IColor(255, 255, 0, 0)),
                           EUIResizerMode::Scale, false);
  // The panel background is drawn before every control, whenever it was attached.
  s.g->AttachPanelBackground(IPattern(IColor(255, 0, 0, 255)));
  IControl* cover = s.g->AttachControl(new LambdaControl(
      IRECT(50, 50, 100, 100), [](IGraphics& g, IControl& c) { g.FillRect(COLOR_WHITE, c.GetRECT()); }));
  s.g->Draw();
  EXPECT_EQ(s.g->GetPixel(10, 10), IColor(255, 0, 0, 255));
  EXPECT_EQ(s.g->GetPixel(60, 60), COLOR_WHITE);
  EXPECT_EQ(s.g->GetPixel(97, 97), IColor(255, 255, 0, 0));
  // Within the resizer's corner square but above its triangle, the white control shows through.
  EXPECT_EQ(s.g->GetPixel(83, 83), COLOR_WHITE); // above the triangle's diagonal

  cover->Hide(true);
  EXPECT_TRUE(s.g->Draw());
  EXPECT_EQ(s.g->GetPixel(60, 60), IColor(255, 0, 0, 255));
  // Draw returns false and makes no frame when no control has changed.
  EXPECT_FALSE(s.g->Draw()); // nothing dirty: no new frame

  cover->Hide(false);
  cover->SetRECT(IRECT(0, 0, 20, 20));
  EXPECT_TRUE(s.g->Draw());
  EXPECT_EQ(s.g->GetPixel(10, 10), COLOR_WHITE);
  EXPECT_EQ(s.g->GetPixel(60, 60), IColor(255, 0, 0, 255));
  // SetRECT moves what is drawn, while the hit area set at attach time stays where it was.
  EXPECT_EQ(cover->GetTargetRECT(), IRECT(50, 50, 100, 100)); // the hit area stays
}

TEST(IGraphicsDrawing, ClipRegionLimitsTheRestOfAControlsDrawing)
{
  const IColor red(255, 255, 0, 0), green(255, 0, 255, 0), blue(255, 0, 0, 255);
  for (float scale : {1.f, 1.5f, 2.f})
  {
    SCOPED_TRACE(scale);
    Surface s(100, 60, scale);
    s.g->AttachControl(new LambdaControl(IRECT(20, 10, 60, 50),
                                         [&](IGraphics& g, IControl& c)
                                         {
                                           // The first limit is the control's own rectangle, so
                                           // the red fill stops at 20..60 by 10..50.
                                           g.PathClipRegion(c.GetRECT());
                                           g.FillRect(red, IRECT(0, 0, 100, 60)); // far beyond the control
                                           // A new limit replaces the last; an empty one lifts it.
                                           g.PathClipRegion(IRECT(0, 0, 10, 10));
                                           // The new limit lies outside the control's rectangle,
                                           // and blue still shows at (5, 5), so the limit replaces
                                           // the old one rather than narrowing it.
                                           g.FillRect(blue, IRECT(0, 0, 100, 60));
                                           g.PathClipRegion();
                                           // With no limit, blue lands at 95..100 by 0..5, outside
                                           // the control's rectangle, so controls are not clipped
                                           // to their rectangle.
                                           g.FillRect(blue, IRECT(95, 0, 100, 5));
                                         }));
    // The next control draws without a limit again.
    s.g->AttachControl(new LambdaControl(IRECT(70, 10, 90, 50), [&](IGraphics& g, IControl&)
                                         { g.FillRect(green, IRECT(0, 55, 100, 60)); }));
    s.g->Draw(true);
    auto at = [&](float x, float y)
    { return s.g->GetPixel(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
    EXPECT_EQ(at(20, 10), red);
    EXPECT_EQ(at(59.5f, 49.5f), red);
    // Points just outside the red rectangle on each side, and one left of it, must stay black.
    for (const auto& [x, y] :
         {std::pair{19.5f, 30.f}, {60.f, 30.f}, {40.f, 9.5f}, {40.f, 50.f}, {15.f, 30.f}})
      EXPECT_EQ(at(x, y), COLOR_BLACK) << x << "," << y;
    EXPECT_EQ(at(5, 5), blue);
    EXPECT_EQ(at(97, 2), blue);
    EXPECT_EQ(at(5, 57), green);
    EXPECT_EQ(at(95, 57), green);
  }
}

TEST(IGraphicsDrawing, ClipRegionStaysWithinTheAreaBeingRepainted)
{
  // Only the right control is marked for redraw; the left one meets the repainted area and is drawn again
  // in a new colour, which must show there and nowhere else: its clip must not lift the frame's own.
  IColor left(255, 255, 0, 0);
  const IColor right(255, 0, 0, 255);
  Surface s(100, 60);
  s.g->AttachControl(new LambdaControl(IRECT(0, 0, 60, 60),
                                       [&](IGraphics& g, IControl& c)
                                       {
                                         g.PathClipRegion(c.GetRECT());
                                         g.FillRect(left, c.GetRECT());
                                       }));
  auto* changing = s.g->AttachControl(new LambdaControl(IRECT(60, 0, 100, 60), [&](IGraphics& g, IControl& c)
                                                        { g.FillRect(right, c.GetRECT()); }));
  // A forced full redraw paints both controls once.
  s.g->Draw(true);
  left = IColor(255, 255, 255, 0);
  // Only the right control is marked; the repaint area becomes its rectangle padded by 2, x
  // 58..100.
  changing->SetDirty(false);
  ASSERT_TRUE(s.g->Draw());
  EXPECT_EQ(s.g->GetPixel(30, 30), IColor(255, 255, 0, 0)); // outside the repainted area: the last frame's
  // Column 59 lies inside the repaint area, so the left control's new yellow shows there, while
  // column 30 keeps the red of the last frame.
  EXPECT_EQ(s.g->GetPixel(59, 30), left);                   // inside it (2 pixels around the right control)
  EXPECT_EQ(s.g->GetPixel(80, 30), right);
}

TEST(IGraphicsDrawing, DrawDataLeavesOutPointsThatAreNotNumbersAndHoldsFarOnesNearTheArea)
{
  // Point 2 is not a number: the line runs from point 1 straight on to point 3. Point 4 lies 10^12 pixels
  // above the area: the line climbs out of it instead of wrapping around to somewhere else.
  float heights[] = {0.5f, 0.5f, NAN, 0.5f, 1e10f};
  float positions[] = {NAN, 0.25f, 0.5f, 0.75f, 0.8f};
  for (bool fill : {false, true})
  {
    SCOPED_TRACE(fill);
    Surface s(100, 100);
    s.g->AttachControl(new LambdaControl(
        s.g->GetBounds(), [&](IGraphics& g, IControl&)
        { g.DrawData(COLOR_WHITE, IRECT(0, 0, 100, 100), heights, 5, positions, nullptr, 2.f, fill); }));
    s.g->Draw();
    // A non-number height is skipped, so the line stays level at half height across x 50.
    EXPECT_EQ(s.g->GetPixel(50, 50), COLOR_WHITE); // across the missing point
    EXPECT_EQ(s.g->GetPixel(50, 45), COLOR_BLACK);
    EXPECT_GT(s.g->GetPixel(75, 2).R, 200); // the climb, just right of x 75
    // The bottom row is only covered when fill is on.
    EXPECT_EQ(s.g->GetPixel(50, 99), fill ? COLOR_WHITE : COLOR_BLACK);
    // Right of the climb at x 80, every pixel must stay black, so the far point did not make the
    // line wrap back into the area.
    for (int y = 0; y < 100; ++y)
      for (int x = 82; x < 100; ++x)
        ASSERT_EQ(s.g->GetPixel(x, y), COLOR_BLACK) << x << "," << y;
  }

  // Nothing drawable at all: nothing drawn.
  float none[] = {NAN, NAN};
  // Every height is a non-number, so there is nothing to draw.
  float at[] = {0.f, 1.f};
  Surface s(100, 100);
  s.g->AttachControl(new LambdaControl(
      s.g->GetBounds(), [&](IGraphics& g, IControl&)
      { g.DrawData(COLOR_WHITE, IRECT(0, 0, 100, 100), none, 2, at, nullptr, 2.f, true); }));
  s.g->Draw();
  for (int y = 0; y < 100; y += 3)
    for (int x = 0; x < 100; x += 3)
      ASSERT_EQ(s.g->GetPixel(x, y), COLOR_BLACK) << x << "," << y;
}

TEST(IGraphicsDrawing, RepaintingANeighbourKeepsWhatAControlDrewJustPastItsRectangle)
{
  // The left control's frame straddles its right edge (x = 50) by a pixel; only the right one changes.
  for (float scale : {1.f, 1.5f})
  {
    SCOPED_TRACE(scale);
    Surface s(100, 60, scale);
    // A 2-pixel frame centred on the edge at x 50 reaches one pixel past it, into column 50.
    s.g->AttachControl(new LambdaControl(IRECT(10, 10, 50, 50), [](IGraphics& g, IControl& c)
                                         { g.DrawRect(COLOR_WHITE, c.GetRECT(), nullptr, 2.f); }));
    IControl* right =
        s.g->AttachControl(new LambdaControl(IRECT(52, 10, 90, 50), [](IGraphics& g, IControl& c)
                                             { g.FillRect(IColor(255, 0, 128, 0), c.GetRECT()); }));
    s.g->Draw(true);
    // 50 × scale, e.g. 75 at scale 1.5.
    const int x = static_cast<int>(50.f * scale); // first device column right of the rectangle
    const IColor spill = s.g->GetPixel(x, static_cast<int>(30.f * scale));
    ASSERT_EQ(spill, COLOR_WHITE);
    // The right control's repaint area starts 2 pixels left of x 52, at 50, so the left control
    // must be redrawn there to keep its spill.
    right->SetDirty(false);
    ASSERT_TRUE(s.g->Draw());
    EXPECT_EQ(s.g->GetPixel(x, static_cast<int>(30.f * scale)), spill);
  }
}

namespace
{

/** Shows the colour last posted to it (as from another thread), taking the post when it draws. */
class PostedColourControl : public IControl
{
public:
  PostedColourControl(const IRECT& r, const IColor& shown) : IControl(r), mShown(shown) {}
  // Stores the colour before raising the flag, so a Draw that sees the flag also finds the colour.
  void Post(const IColor& colour)
  {
    mNext = colour;
    mPosted.store(true);
  }
  // Reports dirty while a post waits, so the frame after the post draws this control.
  bool IsDirty() override { return IControl::IsDirty() || mPosted.load(); }
  void Draw(IGraphics& g) override
  {
    // exchange takes the post and clears the flag in one step, so each post is used once.
    if (mPosted.exchange(false))
      mShown = mNext;
    g.FillRect(mShown, GetRECT());
  }

private:
  IColor mShown;
  IColor mNext;
  std::atomic<bool> mPosted{false};
};

} // namespace

TEST(IGraphicsDrawing, APostLandingWhileANeighbourIsRepaintedShowsInALaterFrame)
{
  // The post arrives while the frame repaints only the neighbour: taken by a drawing that the frame's area
  // clips away, it would never show.
  const IColor red(255, 255, 0, 0), blue(255, 0, 0, 255);
  Surface s(100, 60);
  PostedColourControl* poster = nullptr;
  bool postWhileDrawing = false;
  IControl* neighbour = s.g->AttachControl(new LambdaControl(IRECT(0, 0, 40, 60),
                                                             [&](IGraphics& g, IControl& c)
                                                             {
                                                               g.FillRect(COLOR_WHITE, c.GetRECT());
                                                               // Posts during the neighbour's draw, the frame in
                                                               // which this control's area lies outside the repaint
                                                               // area; it is posted only once.
                                                               if (postWhileDrawing)
                                                                 poster->Post(blue);
                                                               postWhileDrawing = false;
                                                             }));
  poster = static_cast<PostedColourControl*>(
      s.g->AttachControl(new PostedColourControl(IRECT(60, 0, 100, 60), red)));
  s.g->Draw(true);
  ASSERT_EQ(s.g->GetPixel(80, 30), red);
  postWhileDrawing = true;
  neighbour->SetDirty(false);
  ASSERT_TRUE(s.g->Draw());
  // The post must show by the next frame at the latest.
  s.g->Draw();
  EXPECT_EQ(s.g->GetPixel(80, 30), blue);
}

namespace
{

/** Fills its rectangle and hangs a label 12 pixels high below it, which its extent reports. */
class HangingLabelControl : public IControl
{
public:
  using IControl::IControl;
  static constexpr IColor kLabel{255, 0, 200, 255};
  // The label lies directly under the rectangle and is 12 pixels high, e.g. y 40..52 for a
  // rectangle ending at 40.
  IRECT Label() const { return IRECT(mRECT.L, mRECT.B, mRECT.R, mRECT.B + 12.f); }
  // Reports the label as part of the drawn extent, so repaints and clearing include it.
  IRECT GetDrawExtent() const override { return mRECT.Union(Label()); }
  void Draw(IGraphics& g) override
  {
    g.FillRect(COLOR_WHITE, mRECT);
    g.FillRect(kLabel, Label());
  }
};

} // namespace

TEST(IGraphicsDrawing, WhatAControlDrawsPastItsRectangleIsRepaintedAndClearedWithIt)
{
  for (const float scale : {1.f, 1.5f})
  {
    SCOPED_TRACE(scale);
    Surface s(100, 100, scale);
    // Its label covers y 40..52; the neighbour's repaint area starts at 47 − 2 = 45, so only rows
    // 45..52 of the label are repainted.
    IControl* hanging = s.g->AttachControl(new HangingLabelControl(IRECT(10, 10, 40, 40)));
    // The neighbour's repaint area (its rectangle and 2 pixels) takes in the label's lower rows only.
    IControl* neighbour = s.g->AttachControl(
        new LambdaControl(IRECT(10, 47, 40, 90), [](IGraphics& g, IControl& c)
                          { g.FillRect(IColor(255, 255, 0, 0), c.GetRECT().GetPadded(-10)); }));
    s.g->Draw(true);
    auto px = [&](float x, float y)
    { return s.g->GetPixel(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
    ASSERT_EQ(px(20, 49), HangingLabelControl::kLabel);

    // Only the neighbour changes; y 49 lies in its repaint area, so the label must be redrawn
    // there.
    neighbour->SetDirty(false);
    ASSERT_TRUE(s.g->Draw());
    EXPECT_EQ(px(20, 49), HangingLabelControl::kLabel);

    // Moving the control must clear the old label area and draw the new one at x 55..85.
    hanging->SetRECT(IRECT(55, 10, 85, 40));
    ASSERT_TRUE(s.g->Draw());
    EXPECT_EQ(px(20, 49), COLOR_BLACK);
    EXPECT_EQ(px(60, 49), HangingLabelControl::kLabel);

    // Hiding the control must clear its label as well as its rectangle.
    hanging->Hide(true);
    ASSERT_TRUE(s.g->Draw());
    EXPECT_EQ(px(60, 49), COLOR_BLACK);
  }
}
