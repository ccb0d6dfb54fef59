#include "ZVMeter.h"
#include "MeterFixture.h"
#include "ZVMeterRadial.h"

#include "../support/GoldenImage.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace iplug::igraphics;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A 40 by 300 meter; its bottom labels hang below it, so the surface leaves room there.
class BarMeterTest : public MeterFixture
{
protected:
  static constexpr IRECT kBounds{40, 40, 80, 340};
  static constexpr float kX = 60; // a column away from the edges

  BarMeterTest() { NewSurface(160, 400); }

  ZVMeter* AddMeter(float lo, float hi, bool showScale = false, const IVStyle& style = MeterStyle())
  {
    return Attach(new ZVMeter(kBounds, style, lo, hi, showScale));
  }

  /** A zone colour at a row of the meter (0 = top edge), drawn at a weight over the background and darkened
   * by the shading toward the bottom. The upper zone is painted over the top of the middle one. */
  static IColor Lit(const IColor& zone, int row, float weight = 1.f)
  {
    const int a = static_cast<int>(std::lround(255 * weight));
    IColor z = kBackground;
    if (zone == kUpper)
      z = Over(IColor(a, kMiddle.R, kMiddle.G, kMiddle.B), z);
    z = Over(IColor(a, zone.R, zone.G, zone.B), z);
    const double t = (row + 0.5) / kBounds.H();
    return Over(IColor(static_cast<int>(std::lround(178 * t)), 0, 0, 0), z);
  }
  /** The same under the mask over the unlit part. */
  static IColor Masked(const IColor& zone, int row, float weight = 1.f)
  {
    return Over(IColor(229, kBackground.R, kBackground.G, kBackground.B), Lit(zone, row, weight));
  }
  IColor Row(int row) const { return Px(kX, kBounds.T + row); }

  void DrawFrames(int n)
  {
    for (int i = 0; i < n; ++i)
      ui->Draw(true);
  }
};
} // namespace

TEST_F(BarMeterTest, ZonesSitAtMinus12AndMinus6BelowTheTopEdge)
{
  struct Case
  {
    float lo, hi;
    std::vector<std::pair<int, IColor>> rows;
  };
  const Case cases[] = {
      // 60 dB over 300 pixels: -6 lies 30 below the top edge, -12 lies 60 below it.
      {-60, 0, {{0, kUpper}, {29, kUpper}, {31, kMiddle}, {59, kMiddle}, {61, kLower}, {297, kLower}}},
      // Narrower than 12 dB: the lower zone lies wholly below the control.
      {-10, 0, {{179, kUpper}, {181, kMiddle}, {297, kMiddle}}},
      // The span is 66 dB, yet the top edge still stands for 0.
      {-60, 6, {{26, kUpper}, {28, kMiddle}, {53, kMiddle}, {56, kLower}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    NewSurface(160, 400);
    AddMeter(c.lo, c.hi)->SetLevel(0.);
    ui->Draw(true);
    for (const auto& [row, zone] : c.rows)
      EXPECT_TRUE(ColorNear(Row(row), Lit(zone, row))) << "row " << row;
    EXPECT_EQ(Px(kX, kBounds.B + 20), kBase); // no zone reaches below the control
  }
}

TEST_F(BarMeterTest, SetLevelClampsIntoTheRangeAndCapsAtZero)
{
  struct Case
  {
    float lo, hi;
    double level, stored;
  };
  const Case cases[] = {
      {-60, 0, 5., 0.},       {-60, 0, -80., -60.}, {-60, 6, 3., 0.},
      {-60, 0, -20.5, -20.5}, {-60, 0, kInf, 0.},   {-60, 0, -kInf, -60.},
  };
  for (const Case& c : cases)
  {
    ZVMeter meter(kBounds, MeterStyle(), c.lo, c.hi, false);
    meter.SetLevel(c.level);
    EXPECT_EQ(meter.GetLevel(), c.stored) << c.level << " in " << c.lo << ".." << c.hi;
  }

  // A level that is not a number changes nothing, not even the peak.
  ZVMeter meter(kBounds, MeterStyle(), -60, 0, false);
  meter.SetReversed(true);
  meter.SetLevel(-20.);
  meter.SetLevel(kNaN);
  EXPECT_EQ(meter.GetLevel(), -20.);
  EXPECT_EQ(meter.GetPeak(), -20.);
}

TEST_F(BarMeterTest, FallsWithAThreeTenthsSecondTimeConstantAndRisesWithinOneFrame)
{
  struct Case
  {
    int fps;
    int framesIn300ms;
    double release, attack;
  };
  const Case cases[] = {{60, 18, 0.94596, 0.0000149}, {30, 9, 0.89484, 2.2336e-10}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.fps << " fps");
    NewSurface(160, 400, 1.f, c.fps);
    ZVMeter* meter = AddMeter(-60, 0);
    // A new meter shows a full bar that falls toward the level.
    meter->SetLevel(-30.);
    ui->Draw(true);
    EXPECT_NEAR(meter->GetDisplayLevel(), -30. * (1. - c.release), 1e-4);
    DrawFrames(c.framesIn300ms - 1);
    const double fallen = -30. * (1. - std::exp(-1.));
    EXPECT_NEAR(meter->GetDisplayLevel(), fallen, 1e-3);
    // The mask ends at the displayed level: 94.8 pixels below the top edge.
    EXPECT_TRUE(ColorNear(Row(93), Masked(kLower, 93)));
    EXPECT_TRUE(ColorNear(Row(96), Lit(kLower, 96)));

    meter->SetLevel(0.);
    ui->Draw(true);
    EXPECT_NEAR(meter->GetDisplayLevel() / fallen, c.attack, c.attack * 0.01);
    EXPECT_TRUE(ColorNear(Row(1), Lit(kUpper, 1)));
  }
}

TEST_F(BarMeterTest, SurfaceWithoutAUsableFrameRateShowsTheLevelAtOnce)
{
  for (const int fps : {0, -60})
  {
    SCOPED_TRACE(testing::Message() << fps << " fps");
    NewSurface(160, 400, 1.f, fps);
    ZVMeter* meter = AddMeter(-60, 0);
    meter->SetLevel(-10.);
    ui->Draw(true);
    EXPECT_EQ(meter->GetDisplayLevel(), -10.);
    meter->SetLevel(-40.);
    ui->Draw(true);
    EXPECT_EQ(meter->GetDisplayLevel(), -40.);
  }
}

TEST_F(BarMeterTest, ReversedMeterFollowsDeeperReductionAtOnceAndReleasesTowardZero)
{
  ZVMeter* meter = AddMeter(-60, 0);
  meter->SetReversed(true);
  meter->SetLevel(-30.);
  ui->Draw(true);
  EXPECT_NEAR(meter->GetDisplayLevel(), -30., 1e-3);

  meter->SetLevel(0.);
  DrawFrames(18);
  EXPECT_NEAR(meter->GetDisplayLevel(), -30. * std::exp(-1.), 1e-3);
  // Lit from the top edge down to the level line 55.2 pixels below it.
  EXPECT_TRUE(ColorNear(Row(53), Lit(kMiddle, 53)));
  EXPECT_TRUE(ColorNear(Row(57), Masked(kMiddle, 57)));
}

TEST_F(BarMeterTest, PeakIsHeldForTwoSecondsOfFramesThenTheNextLevelTakesOver)
{
  ZVMeter* meter = AddMeter(-60, 0);
  ui->Draw(true); // a new meter's first frame lets go of its starting peak
  meter->SetLevel(-20.);
  std::vector<double> peaks;
  for (int frame = 1; frame <= 123; ++frame)
  {
    if (frame > 1)
      meter->SetLevel(-30.);
    ui->Draw(true);
    peaks.push_back(meter->GetPeak());
    // The peak line is 2 pixels thick, in the colour of the peak's zone, over whatever lies there.
    const int peakRow = frame == 121 ? 100 : frame == 122 ? 299 : frame == 123 ? 150 : -1;
    if (peakRow >= 0)
    {
      EXPECT_EQ(Row(peakRow), kLower) << "frame " << frame;
    }
  }
  for (int frame = 1; frame <= 121; ++frame)
    EXPECT_EQ(peaks[frame - 1], -20.) << "frame " << frame;
  EXPECT_EQ(peaks[121], -60.);
  EXPECT_EQ(peaks[122], -30.);
  EXPECT_NE(Row(100), kLower);
}

TEST_F(BarMeterTest, ReversedPeakIsTheDeepestReductionAndReturnsToTheTop)
{
  ZVMeter* meter = AddMeter(-60, 0);
  meter->SetReversed(true);
  meter->SetLevel(-3.);
  ui->Draw(true);
  for (int frame = 2; frame <= 121; ++frame)
  {
    meter->SetLevel(-1.);
    ui->Draw(true);
    ASSERT_EQ(meter->GetPeak(), -3.) << "frame " << frame;
  }
  // Lit from the top edge to the level line 5 pixels down; the peak line 15 pixels down.
  EXPECT_TRUE(ColorNear(Row(2), Lit(kUpper, 2)));
  EXPECT_TRUE(ColorNear(Row(8), Masked(kUpper, 8)));
  EXPECT_EQ(Row(15), kUpper);

  meter->SetLevel(-1.);
  ui->Draw(true);
  EXPECT_EQ(meter->GetPeak(), 0.);
  EXPECT_TRUE(ColorNear(Row(15), Masked(kUpper, 15)));
}

TEST_F(BarMeterTest, DisabledMeterDrawsAtFourTenthsWithMaskAndPeakLineAtTheBottomEdge)
{
  for (const bool reversed : {false, true})
  {
    SCOPED_TRACE(reversed ? "reversed" : "normal");
    NewSurface(160, 400);
    ZVMeter* meter = AddMeter(-60, 0);
    meter->SetReversed(reversed);
    meter->SetLevel(-3.);
    meter->SetDisabled(true);
    DrawFrames(3);

    auto under = [&](const IColor& zone, int row)
    { return reversed ? Lit(zone, row, 0.4f) : Masked(zone, row, 0.4f); };
    EXPECT_TRUE(ColorNear(Row(10), under(kUpper, 10)));
    EXPECT_TRUE(ColorNear(Row(15), under(kUpper, 15))); // no peak line at the level
    EXPECT_TRUE(ColorNear(Row(45), under(kMiddle, 45)));
    EXPECT_TRUE(ColorNear(Row(200), under(kLower, 200)));
    // The peak line keeps the colour of the peak's zone: -3 in reversed mode, the range's bottom otherwise.
    const IColor line = reversed ? kUpper : kLower;
    EXPECT_TRUE(ColorNear(Row(299), Over(IColor(102, line.R, line.G, line.B), under(kLower, 299))));
  }
}

TEST_F(BarMeterTest, ScaleTicksAndLabelsStandWhereTheirLevelsAre)
{
  struct Case
  {
    const char* what;
    float lo, hi;
    bool showScale;
    std::vector<double> marks;
    std::vector<std::pair<const char*, float>> labels; // text and height below the top edge
  };
  const Case cases[] = {
      {"automatic: 34 pixels per label fit 9 labels, 7 dB apart, counted from the bottom edge",
       -60,
       0,
       true,
       {},
       {{"-60", 300},
        {"-53", 265},
        {"-46", 230},
        {"-39", 195},
        {"-32", 160},
        {"-25", 125},
        {"-18", 90},
        {"-11", 55},
        {"-4", 20}}},
      {"automatic: room for every decibel",
       -6,
       0,
       true,
       {},
       {{"-6", 300}, {"-5", 250}, {"-4", 200}, {"-3", 150}, {"-2", 100}, {"-1", 50}, {"0", 0}}},
      {"marks, labelled with their integer part", -60, 0, true, {-3.7, -12.}, {{"-3", 18}, {"-12", 60}}},
      {"marks that are not finite are left out", -60, 0, true, {kNaN, -30., kInf, -kInf}, {{"-30", 150}}},
      {"no scale", -60, 0, false, {-30.}, {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    NewSurface(160, 400);
    ZVMeter* meter = AddMeter(c.lo, c.hi, c.showScale, ScaleOnlyStyle());
    meter->SetMarks(c.marks);
    meter->SetMarks(meter->GetMarks()); // its own list: nothing happens
    EXPECT_EQ(meter->GetMarks().size(), c.marks.size());
    ui->Draw(true);

    auto expected = MakeSurface(160, 400);
    const IText text = ScaleOnlyStyle().labelText;
    expected->AttachControl(
        new SketchControl(kBounds,
                          [&](IGraphics& g)
                          {
                            for (const auto& [label, y] : c.labels)
                            {
                              const float ty = kBounds.T + y;
                              g.DrawLine(kTick, kBounds.L, ty, kBounds.R, ty);
                              g.DrawText(text, label, IRECT(kBounds.L, ty, kBounds.R, ty + text.mSize));
                            }
                          }));
    expected->Draw(true);
    EXPECT_LE(MaxDifference(*ui, *expected), 1);
  }
}

TEST_F(BarMeterTest, RangeNarrowerThanOneDecibelOrNotFiniteDrawsOnlyTheBackground)
{
  struct Case
  {
    double lo, hi;
  };
  const Case cases[] = {{-0.5, 0.}, {0., 0.}, {kNaN, 0.}, {-60., kInf}, {-kInf, 0.}, {-60., kNaN}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    NewSurface(160, 400);
    ZVMeter* meter = AddMeter(-60, 0, true);
    meter->SetMinValue(c.lo);
    meter->SetMaxValue(c.hi);
    meter->SetMarks({-6.});
    meter->SetLevel(-10.);
    DrawFrames(2);
    for (int row : {0, 30, 150, 299})
      EXPECT_EQ(Row(row), kBackground) << "row " << row;
    EXPECT_EQ(Px(kX, kBounds.B + 5), kBase);

    // A usable range again: the meter carries on from finite values.
    meter->SetMinValue(-60.);
    meter->SetMaxValue(0.);
    meter->SetLevel(-10.);
    ui->Draw(true);
    EXPECT_TRUE(std::isfinite(meter->GetDisplayLevel()));
    EXPECT_TRUE(std::isfinite(meter->GetPeak()));
    EXPECT_TRUE(ColorNear(Row(297), Lit(kLower, 297)));
  }
}

TEST_F(BarMeterTest, LevelsAndMarksBeyondTheRangeStayInsideTheControl)
{
  // Whatever lies under the meter's neighbourhood must survive its drawing.
  const IColor kProbe(255, 10, 200, 250);
  const IRECT below(kBounds.L, kBounds.B + 4, kBounds.R, kBounds.B + 50);
  Attach(new SketchControl(below, [&](IGraphics& g) { g.FillRect(kProbe, below); }));
  ZVMeter* meter = AddMeter(-60, 0, true);
  // A level and a peak left from a far wider range.
  meter->SetMinValue(-1e300);
  meter->SetLevel(-1e300);
  DrawFrames(2);
  meter->SetMinValue(-60.);
  meter->SetMarks({-1e300, 1e300, -1e9, -100., -30.});
  DrawFrames(2);
  for (float y = below.T; y < below.B; y += 5)
    EXPECT_EQ(Px(kX, y), kProbe) << "y " << y;
  // The one mark on the scale is still drawn: a 1-pixel line on a whole-pixel edge, half over each row.
  EXPECT_TRUE(ColorNear(Row(150), Over(IColor(128, 255, 255, 255), Masked(kLower, 150))));
}

TEST_F(BarMeterTest, LevelsComeFromTheEditorThreadOnly)
{
  // The editor deletes its controls when it closes: a meter offers nothing another thread could call.
  EXPECT_FALSE(MeterFedFromOtherThreads<ZVMeter>);
  EXPECT_FALSE(MeterFedFromOtherThreads<ZVMeterRadial>);

  // Hidden or disabled: no redraw asked for; the level shows at the next drawing something else causes.
  for (const bool hide : {true, false})
  {
    NewSurface(160, 400);
    ZVMeter* meter = AddMeter(-60, 0);
    ui->Draw(true);
    hide ? meter->Hide(true) : meter->SetDisabled(true);
    ui->Draw(true);
    meter->SetLevel(-12.);
    EXPECT_FALSE(meter->IsDirty());
    EXPECT_FALSE(ui->Draw());
    EXPECT_EQ(meter->GetLevel(), -12.);
  }
}

TEST_F(BarMeterTest, GoldenStates)
{
  NewSurface(330, 360);
  const float top = 20, bottom = 320;
  // Falling from a held peak, with the automatic scale.
  auto* falling = Attach(new ZVMeter(IRECT(20, top, 70, bottom), MeterStyle(), -60, 0, true));
  // Gain reduction with marks.
  auto* reversed = Attach(new ZVMeter(IRECT(100, top, 150, bottom), MeterStyle(), -48, 0, true));
  reversed->SetReversed(true);
  reversed->SetMarks({0., -6., -12., -24., -36.});
  // Disabled.
  auto* disabled = Attach(new ZVMeter(IRECT(180, top, 230, bottom), MeterStyle(), -60, 0, true));
  disabled->SetDisabled(true);
  // A range narrower than the lower zone.
  auto* narrow = Attach(new ZVMeter(IRECT(260, top, 310, bottom), MeterStyle(), -10, 0, true));

  for (int frame = 0; frame < 20; ++frame)
  {
    // The first frame lets go of the starting peak; then a peak at -3 and a fall toward -40.
    falling->SetLevel(frame == 1 ? -3. : -40.);
    reversed->SetLevel(-9.);
    disabled->SetLevel(-20.);
    narrow->SetLevel(-4.);
    ui->Draw(true);
  }
  EXPECT_TRUE(vctest::MatchesGolden(*ui, GoldenPath("zvmeter-states.png")));
}
