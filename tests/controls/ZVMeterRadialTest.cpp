#include "ZVMeterRadial.h"
#include "MeterFixture.h"
#include "ZVMeter.h"

#include "../support/GoldenImage.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace iplug::igraphics;

namespace
{
class RadialMeterTest : public MeterFixture
{
protected:
  RadialMeterTest() { NewSurface(300, 500); }

  ZVMeterRadial* AddMeter(const IRECT& bounds, float lo, float hi, bool pivotLeft, bool showScale = false,
                          const IVStyle& style = MeterStyle())
  {
    auto* meter = Attach(new ZVMeterRadial(bounds, style, lo, hi, showScale));
    meter->SetPivotLeft(pivotLeft);
    return meter;
  }

  /** The pixel at an angle (degrees, 0 up, clockwise) and a distance from the pivot. Close to the pivot the
   * fan's shading is still clear, so the colours there are the zones' and the mask's own. */
  IColor AtAngle(const IRECT& bounds, bool pivotLeft, double angle, double radius) const
  {
    const double a = angle * std::numbers::pi / 180.;
    const double cx = pivotLeft ? bounds.L : bounds.R, cy = bounds.MH();
    return Px(static_cast<float>(cx + radius * std::sin(a)), static_cast<float>(cy - radius * std::cos(a)));
  }

  /** The zones as they pile up: the whole fan in the lower colour, the middle colour from the 0 end to -12,
   * the upper from the 0 end to -6; each at the weight. */
  static IColor Zone(const IColor& zone, float weight = 1.f)
  {
    const int a = static_cast<int>(std::lround(255 * weight));
    IColor c = kBackground;
    for (const IColor& z : {kLower, kMiddle, kUpper})
    {
      c = Over(IColor(a, z.R, z.G, z.B), c);
      if (z == zone)
        break;
    }
    return c;
  }
  static IColor Masked(const IColor& zone, float weight = 1.f)
  {
    const int a = static_cast<int>(std::lround(229 * weight));
    return Over(IColor(a, kBackground.R, kBackground.G, kBackground.B), Zone(zone, weight));
  }
};
} // namespace

TEST_F(RadialMeterTest, FanSpansBetweenTheCornersOfTheSideAwayFromThePivot)
{
  struct Case
  {
    float w, h;
    bool pivotLeft;
    double end0, end1; // angles of the levels 0 and -span
  };
  const Case cases[] = {
      {100, 100, false, -63.43, -116.57}, {100, 100, true, 63.43, 116.57},
      {50, 200, false, -26.57, -153.43},  {50, 200, true, 26.57, 153.43},
      {200, 100, false, -75.96, -104.04}, {200, 100, true, 75.96, 104.04},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h
                                    << (c.pivotLeft ? ", pivot left" : ", pivot right"));
    NewSurface(300, 300);
    const IRECT bounds(40, 40, 40 + c.w, 40 + c.h);
    // -24 dB: the upper zone takes the first quarter of the fan, the middle zone the second.
    AddMeter(bounds, -24, 0, c.pivotLeft)->SetLevel(0.);
    ui->Draw(true);
    const double r = 0.25 * c.w;
    auto at = [&](double fraction)
    { return AtAngle(bounds, c.pivotLeft, c.end0 + fraction * (c.end1 - c.end0), r); };
    const double beyond = (4. / r) * 180. / std::numbers::pi / std::fabs(c.end1 - c.end0); // 4 pixels
    EXPECT_TRUE(ColorNear(at(0.125), Zone(kUpper)));
    EXPECT_TRUE(ColorNear(at(0.375), Zone(kMiddle)));
    EXPECT_TRUE(ColorNear(at(0.75), Zone(kLower)));
    EXPECT_EQ(at(-beyond), kBackground);
    EXPECT_EQ(at(1. + beyond), kBackground);
  }
}

TEST_F(RadialMeterTest, NeedlePointsStraightAcrossAtHalfTheRange)
{
  for (const bool pivotLeft : {false, true})
  {
    SCOPED_TRACE(pivotLeft ? "pivot left" : "pivot right");
    NewSurface(300, 300);
    const IRECT bounds(100, 40, 150, 240);
    ZVMeterRadial* meter = AddMeter(bounds, -60, 0, pivotLeft);
    ui->Draw(true); // lets go of the starting peak
    meter->SetLevel(-30.);
    ui->Draw(true);
    // The bar falls away below the held peak, so the needle stands out over the mask.
    for (int frame = 0; frame < 40; ++frame)
    {
      meter->SetLevel(-60.);
      ui->Draw(true);
    }
    ASSERT_EQ(meter->GetPeak(), -30.);
    const float dir = pivotLeft ? 1.f : -1.f;
    const float cx = pivotLeft ? bounds.L : bounds.R, cy = bounds.MH();
    EXPECT_EQ(Px(cx + dir * 10, cy), kLower);
    EXPECT_TRUE(ColorNear(Px(cx + dir * 10, cy - 5), Masked(kLower)));
    EXPECT_TRUE(ColorNear(Px(cx + dir * 10, cy + 5), Masked(kLower)));
  }
}

TEST_F(RadialMeterTest, ReversedFanIsLitFromTheZeroEndToTheLevel)
{
  for (const bool pivotLeft : {false, true})
  {
    SCOPED_TRACE(pivotLeft ? "pivot left" : "pivot right");
    NewSurface(300, 500);
    const IRECT bounds(60, 40, 180, 400);
    ZVMeterRadial* meter = AddMeter(bounds, -60, 0, pivotLeft);
    meter->SetReversed(true);
    for (int frame = 0; frame < 3; ++frame)
    {
      meter->SetLevel(-20.);
      ui->Draw(true);
    }
    ASSERT_NEAR(meter->GetDisplayLevel(), -20., 1e-3);
    // The fan's ends for 120 x 360: +-33.69 and +-146.31 degrees.
    const double end0 = pivotLeft ? 33.69 : -33.69, end1 = pivotLeft ? 146.31 : -146.31;
    auto at = [&](double fraction)
    { return AtAngle(bounds, pivotLeft, end0 + fraction * (end1 - end0), 30.); };
    EXPECT_TRUE(ColorNear(at(0.05), Zone(kUpper)));
    EXPECT_TRUE(ColorNear(at(0.15), Zone(kMiddle)));
    EXPECT_TRUE(ColorNear(at(0.28), Zone(kLower)));
    EXPECT_TRUE(ColorNear(at(0.45), Masked(kLower)));
    EXPECT_TRUE(ColorNear(at(0.9), Masked(kLower)));
  }
}

TEST_F(RadialMeterTest, DisabledFanIsDrawnAtFourTenthsAndMaskedByMode)
{
  for (const bool reversed : {false, true})
  {
    SCOPED_TRACE(reversed ? "reversed" : "normal");
    NewSurface(300, 300);
    const IRECT bounds(100, 40, 200, 140);
    ZVMeterRadial* meter = AddMeter(bounds, -60, 0, false);
    meter->SetReversed(reversed);
    meter->SetLevel(-3.);
    meter->SetDisabled(true);
    ui->Draw(true);
    ui->Draw(true);
    // Normal mode: the whole fan under the mask, itself at weight 0.4. Reversed: no mask at all.
    auto expected = [&](const IColor& zone) { return reversed ? Zone(zone, 0.4f) : Masked(zone, 0.4f); };
    auto at = [&](double fraction) { return AtAngle(bounds, false, -63.43 - fraction * 53.13, 25.); };
    EXPECT_TRUE(ColorNear(at(0.04), expected(kUpper)));
    EXPECT_TRUE(ColorNear(at(0.15), expected(kMiddle)));
    EXPECT_TRUE(ColorNear(at(0.6), expected(kLower)));
  }
}

TEST_F(RadialMeterTest, MarksBecomeRadialTicksWithLabelsAtTheFarSide)
{
  // A -12 mark on a 100 x 100 fan with the pivot right: a tick at -63.43 - 0.2 x 53.13 = -74.06 degrees.
  const IRECT square(100, 40, 200, 140);
  ZVMeterRadial* meter = AddMeter(square, -60, 0, false, true, ScaleOnlyStyle());
  meter->SetMarks({-12.});
  ui->Draw(true);
  const IColor tick = AtAngle(square, false, -74.06, 25.);
  EXPECT_GT(std::min({tick.R, tick.G, tick.B}), 200);
  EXPECT_EQ(AtAngle(square, false, -80., 25.), kBase);
  EXPECT_EQ(AtAngle(square, false, -68., 25.), kBase);

  // Labels keep the bar meter's straight scale in height: 80 pixels down on a 400 pixel high control, in a
  // 40 pixel wide box at the side away from the pivot, clear of the fan.
  for (const bool pivotLeft : {false, true})
  {
    SCOPED_TRACE(pivotLeft ? "pivot left" : "pivot right");
    NewSurface(300, 500);
    const IRECT tall(100, 40, 200, 440);
    AddMeter(tall, -60, 0, pivotLeft, true)->SetMarks({-12., -200.});
    ui->Draw(true);

    auto expected = MakeSurface(300, 500);
    const IText text = MeterStyle().labelText;
    const IRECT box = pivotLeft ? IRECT(160, 120, 200, 130) : IRECT(100, 120, 140, 130);
    expected->AttachControl(new SketchControl(tall,
                                              [&](IGraphics& g)
                                              {
                                                g.FillRect(kBackground, tall);
                                                g.DrawText(text, "-12", box);
                                              }));
    expected->Draw(true);
    EXPECT_LE(MaxDifference(*ui, *expected, box.GetPadded(0, -2, 0, 4)), 1);
    EXPECT_EQ(Px(pivotLeft ? 120 : 180, 125), kBackground); // nothing on the pivot's side
  }
}

TEST_F(RadialMeterTest, MeterWithoutAreaDrawsNothing)
{
  // A fan of no width or height has no half-angle (0 x 0 gives atan(0 / 0)).
  const IRECT cases[] = {IRECT(10, 10, 10, 10), IRECT(), IRECT(10, 10, 10, 60), IRECT(10, 10, 60, 10)};
  for (const IRECT& bounds : cases)
    for (const bool pivotLeft : {false, true})
    {
      SCOPED_TRACE(testing::Message() << bounds.L << "," << bounds.T << "," << bounds.R << "," << bounds.B
                                      << (pivotLeft ? ", pivot left" : ", pivot right"));
      NewSurface(100, 100);
      ZVMeterRadial* meter = AddMeter(bounds, -60, 0, pivotLeft, true);
      meter->SetMarks({-60., -12., 0.});
      meter->SetLevel(-6.);
      ui->Draw(true);
      ui->Draw(true);
      for (const IColor& px : Frame())
        ASSERT_EQ(px, kBase);
    }
  // A sliver of a fan still draws.
  NewSurface(100, 100);
  AddMeter(IRECT(10, 10, 60, 10.0001f), -60, 0, false)->SetLevel(-6.);
  ui->Draw(true);
}

TEST_F(RadialMeterTest, ScaleWithoutMarksDrawsNothing)
{
  const IRECT bounds(40, 40, 140, 240);
  auto withScale = MakeSurface(300, 300);
  auto without = MakeSurface(300, 300);
  withScale->AttachControl(new ZVMeterRadial(bounds, MeterStyle(), -60, 0, true));
  without->AttachControl(new ZVMeterRadial(bounds, MeterStyle(), -60, 0, false));
  withScale->Draw(true);
  without->Draw(true);
  EXPECT_EQ(MaxDifference(*withScale, *without), 0);
}

TEST_F(RadialMeterTest, BallisticsAndPeakHoldAreTheBarMetersOwn)
{
  const IRECT bounds(40, 40, 140, 240);
  for (const bool reversed : {false, true})
  {
    ZVMeterRadial* radial = AddMeter(bounds, -60, 0, false);
    ZVMeter* bar = Attach(new ZVMeter(bounds, MeterStyle(), -60, 0, false));
    radial->SetReversed(reversed);
    bar->SetReversed(reversed);
    const std::vector<double> levels = {-20., -30., -5., -50., -50., -40., -10., -60.};
    for (int frame = 0; frame < 300; ++frame)
    {
      const double level = levels[static_cast<size_t>(frame / 7) % levels.size()];
      radial->SetLevel(level);
      bar->SetLevel(level);
      ui->Draw(true);
      ASSERT_EQ(radial->GetDisplayLevel(), bar->GetDisplayLevel()) << "frame " << frame;
      ASSERT_EQ(radial->GetPeak(), bar->GetPeak()) << "frame " << frame;
    }
  }
}

TEST_F(RadialMeterTest, GoldenStates)
{
  NewSurface(560, 260);
  const std::vector<double> marks = {0., -6., -12., -24., -36., -48.};
  // Falling below a held peak, with marks.
  auto* falling = AddMeter(IRECT(20, 20, 140, 240), -60, 0, false, true);
  falling->SetMarks(marks);
  // Gain reduction, pivot left.
  auto* reversed = AddMeter(IRECT(160, 20, 280, 240), -60, 0, true, true);
  reversed->SetReversed(true);
  reversed->SetMarks(marks);
  // Disabled.
  auto* disabled = AddMeter(IRECT(300, 20, 400, 120), -60, 0, false, true);
  disabled->SetDisabled(true);
  // Wide: a narrow fan.
  auto* wide = AddMeter(IRECT(300, 140, 500, 240), -60, 0, false);

  for (int frame = 0; frame < 20; ++frame)
  {
    falling->SetLevel(frame == 1 ? -4. : -40.);
    reversed->SetLevel(-15.);
    disabled->SetLevel(-20.);
    wide->SetLevel(-9.);
    ui->Draw(true);
  }
  EXPECT_TRUE(vctest::MatchesGolden(*ui, GoldenPath("zvmeterradial-states.png")));
}
