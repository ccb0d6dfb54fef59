#include "ZThresholdKnobControl.h"
#include "../support/GoldenImage.h"
#include "ControlsFixture.h"

#include <cmath>
#include <limits>

using namespace iplug::igraphics;

namespace
{
const IColor kBackground(255, 20, 20, 20);
const IColor kTrack(255, 60, 60, 200);   // colour 8
const IColor kArc(255, 240, 160, 20);    // colour 6
const IColor kPointer(255, 40, 220, 40); // colour 7

// A knob of thick arcs on a plain square, no label, value, frame or shadow: the arcs' ring is easy to read.
IVStyle ArcStyle()
{
  IVStyle s = InvisibleStyle();
  s.showLabel = false;
  s.showValue = false;
  s.frameThickness = 0.f;
  s.valueArcThickness = 6.f;
  s.trackArcThickness = 6.f;
  s.pointerThickness = 3.f;
  s.pointerInnerFrac = 0.f;
  s.pointerOuterFrac = 0.5f;
  s.colorSpec[kBG] = kBackground;
  s.colorSpec[kX1] = kArc;
  s.colorSpec[kX2] = kPointer;
  s.colorSpec[kX3] = kTrack;
  return s;
}

// One fall step at 60 frames per second: exp(-1 / (60 x 0.3)).
const double kFall = std::exp(-1. / 18.);

class ThresholdKnobTest : public ControlsFixture
{
protected:
  ZThresholdKnobControl* AttachKnob(int paramIdx, const IVStyle& style = ArcStyle())
  {
    return Attach(new ZThresholdKnobControl(kRect, paramIdx, "", style));
  }

  /** The ring's colour at an angle (degrees, 0 up, clockwise), in the middle of the arcs' stroke. */
  IColor Ring(float degrees) const
  {
    const double a = degrees * 3.14159265358979 / 180.;
    const float r = 0.85f * 50.f;
    return ui->GetPixel(static_cast<int>(kCx + r * std::sin(a)), static_cast<int>(kCy - r * std::cos(a)));
  }

  /** Draws frames with the threshold set before each, as an owner feeding it once per frame does. */
  void Frames(ZThresholdKnobControl& knob, double value, int n)
  {
    for (int i = 0; i < n; ++i)
    {
      knob.SetThreshold(value);
      ui->Draw();
    }
  }

  // A 100 x 100 square: knob radius 50 around (150, 100).
  const IRECT kRect{100, 50, 200, 150};
  static constexpr float kCx = 150.f;
  static constexpr float kCy = 100.f;
};
} // namespace

TEST_F(ThresholdKnobTest, ThresholdIsTheParametersNormalisedValueFromMinusOneToOne)
{
  struct Case
  {
    int param;
    double value;
    double threshold;
  };
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {ControlsTestPlugin::kPercent, 75., 0.5},
      {ControlsTestPlugin::kPercent, 0., -1.},
      {ControlsTestPlugin::kPercent, -20., -1.},          // below the range
      {ControlsTestPlugin::kPercent, 180., 1.},           // above it
      {ControlsTestPlugin::kInt, 65.6, 2. * 36 / 70 - 1}, // stepped: 66
      {ControlsTestPlugin::kInt, 65.4, 2. * 35 / 70 - 1}, // 65
      {ControlsTestPlugin::kEnum, 1.5, 1.},               // 2, halves away from zero
      {ControlsTestPlugin::kPercent, nan, -1.},           // counts as the minimum
      {ControlsTestPlugin::kPercent, inf, 1.},
      {ControlsTestPlugin::kPercent, -inf, -1.},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "param " << c.param << " value " << c.value);
    ui->RemoveAllControls();
    auto* knob = AttachKnob(c.param);
    ui->Draw(true);
    knob->SetThreshold(c.value);
    EXPECT_NEAR(knob->GetThreshold(), c.threshold, 1e-12);
    EXPECT_TRUE(knob->IsDirty());
  }
}

TEST_F(ThresholdKnobTest, KnobWithoutParameterKeepsItsThreshold)
{
  auto* knob = AttachKnob(-1);
  ui->Draw(true);
  knob->SetThreshold(50.);
  EXPECT_EQ(knob->GetThreshold(), 0.);
  EXPECT_FALSE(knob->IsDirty());
}

TEST_F(ThresholdKnobTest, ArcRisesInOneFrameAndFallsWithTheReleaseTime)
{
  auto* knob = AttachKnob(ControlsTestPlugin::kPercent);
  ui->Draw(true);
  // 0 -> 1 (value 100): the rise coefficient exp(-1 / (60 x 0.0015)) is about 1.5e-5.
  Frames(*knob, 100., 1);
  EXPECT_NEAR(knob->GetDisplayThreshold(), 1., 2e-5);
  Frames(*knob, 100., 1);
  EXPECT_NEAR(knob->GetDisplayThreshold(), 1., 1e-9);

  // 1 -> 0 (value 50): each frame keeps exp(-1/18) of the distance, 0.946 after the first.
  double expected = knob->GetDisplayThreshold();
  for (int frame = 1; frame <= 30; ++frame)
  {
    Frames(*knob, 50., 1);
    expected *= kFall;
    ASSERT_NEAR(knob->GetDisplayThreshold(), expected, 1e-12) << "frame " << frame;
  }
  EXPECT_NEAR(std::pow(kFall, 1), 0.946, 5e-4);

  // A rise in the middle of a fall is again immediate.
  Frames(*knob, 75., 1);
  EXPECT_NEAR(knob->GetDisplayThreshold(), 0.5, 1e-4);
}

TEST_F(ThresholdKnobTest, SmoothingAdvancesOnlyWhenTheArcIsDrawn)
{
  IVStyle noArc = ArcStyle();
  noArc.valueArcThickness = 0.f;
  auto* knob = AttachKnob(ControlsTestPlugin::kPercent, noArc);
  Frames(*knob, 100., 3);
  EXPECT_EQ(knob->GetDisplayThreshold(), 0.);

  // Nothing redraws a knob that is not dirty: its arc stays where it was.
  ui->RemoveAllControls();
  knob = AttachKnob(ControlsTestPlugin::kPercent);
  Frames(*knob, 100., 2);
  knob->SetThreshold(0.);
  ui->Draw();
  const double afterOne = knob->GetDisplayThreshold();
  ui->Draw();
  ui->Draw();
  EXPECT_EQ(knob->GetDisplayThreshold(), afterOne);
}

TEST_F(ThresholdKnobTest, SurfaceWithoutAUsableFrameRateShowsTheThresholdAtOnce)
{
  for (int fps : {0, -60})
  {
    SCOPED_TRACE(fps);
    plug.SetUI(nullptr, nullptr);
    ui = std::make_unique<IGraphicsHeadless>(plug, 300, 200, fps, 1.f);
    plug.SetUI(ui.get(), ui.get());
    auto* knob = AttachKnob(ControlsTestPlugin::kPercent);
    Frames(*knob, 100., 1);
    Frames(*knob, 25., 3);
    EXPECT_EQ(knob->GetDisplayThreshold(), -0.5);
  }
}

TEST_F(ThresholdKnobTest, ArcEndsAtTheSmoothedThresholdsAngle)
{
  struct Case
  {
    int param;
    double value;
    float endAngle; // with start and end angles -135 and 135
  };
  const Case cases[] = {
      {ControlsTestPlugin::kPercent, 75., 67.5f},
      {ControlsTestPlugin::kPercent, 50., 0.f},
      {ControlsTestPlugin::kInt, 50.6, -54.f}, // stepped to 51: 0.3 of the range, threshold -0.4
      {ControlsTestPlugin::kPercent, 100., 135.f},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.endAngle);
    ui->RemoveAllControls();
    auto* knob = AttachKnob(c.param);
    Frames(*knob, c.value, 300); // from 0: rises at once, falls in about 4 seconds
    ASSERT_NEAR(knob->GetDisplayThreshold() * 135., c.endAngle, 0.01);
    ui->Draw(true);
    // Lit from the start angle up to the end, track colour beyond it.
    EXPECT_TRUE(ColorNear(Ring(-125.f), kArc));
    EXPECT_TRUE(ColorNear(Ring(c.endAngle - 8.f), kArc));
    if (c.endAngle < 130.f)
    {
      EXPECT_TRUE(ColorNear(Ring(c.endAngle + 8.f), kTrack));
    }
  }
}

TEST_F(ThresholdKnobTest, ThresholdAtTheMinimumLeavesOnlyTheTrack)
{
  auto* knob = AttachKnob(ControlsTestPlugin::kPercent);
  Frames(*knob, 100., 1);
  // Let the fall settle at -1: the arc from -135 to -135 is empty.
  Frames(*knob, 0., 400);
  ui->Draw(true);
  EXPECT_NEAR(knob->GetDisplayThreshold(), -1., 1e-6);
  for (float a : {-130.f, -90.f, 0.f, 90.f, 130.f})
    EXPECT_TRUE(ColorNear(Ring(a), kTrack)) << a;
  // Outside the sweep, at the bottom, nothing is drawn.
  EXPECT_EQ(Ring(180.f), kBackground);
}

TEST_F(ThresholdKnobTest, TurningTheKnobMovesThePointerButNotTheArc)
{
  auto* knob = AttachKnob(ControlsTestPlugin::kPercent);
  Frames(*knob, 75., 1); // arc to 67.5
  // Drag up by the knob's height: a quarter of the range (gearing 4), from 0 to 25 %.
  ui->OnMouseDown(kCx, kCy, IMouseMod(true));
  ui->OnMouseDrag(kCx, kCy - 100.f, 0.f, -100.f, IMouseMod(true));
  ui->OnMouseUp(kCx, kCy - 100.f, IMouseMod(true));
  EXPECT_NEAR(plug.GetParam(ControlsTestPlugin::kPercent)->Value(), 25., 1e-9);
  ui->Draw(true);

  EXPECT_NEAR(knob->GetDisplayThreshold(), 0.5, 1e-4);
  EXPECT_TRUE(ColorNear(Ring(60.f), kArc));
  EXPECT_TRUE(ColorNear(Ring(75.f), kTrack));
  EXPECT_TRUE(ColorNear(Ring(-67.5f), kArc));
  // The pointer (radius 0 to 25) points at the knob's value: a quarter of the sweep, -67.5 degrees.
  const double a = -67.5 * 3.14159265358979 / 180.;
  EXPECT_TRUE(ColorNear(
      ui->GetPixel(static_cast<int>(kCx + 18. * std::sin(a)), static_cast<int>(kCy - 18. * std::cos(a))),
      kPointer));
}

TEST_F(ThresholdKnobTest, GoldenStates)
{
  // Settled at 75 % with the knob itself at 30 %; falling from 100 % towards 0, 10 frames after the fall
  // began; settled at the minimum, only the track left.
  NewSurface(300, 120);
  IVStyle style = DEFAULT_STYLE;
  style.valueArcThickness = 4.f;
  style.trackArcThickness = 4.f;
  const double thresholds[] = {75., 100., 0.};
  const char* labels[] = {"Settled", "Falling", "Minimum"};
  ZThresholdKnobControl* knobs[3];
  for (int i = 0; i < 3; ++i)
    knobs[i] = Attach(new ZThresholdKnobControl(IRECT(10.f + 95.f * i, 10, 95.f + 95.f * i, 110),
                                                ControlsTestPlugin::kPercent, labels[i], style));
  plug.OnUIOpen();
  for (int frame = 0; frame < 300; ++frame)
  {
    knobs[0]->SetThreshold(thresholds[0]);
    knobs[1]->SetThreshold(frame < 290 ? thresholds[1] : 0.);
    knobs[2]->SetThreshold(thresholds[2]);
    ui->Draw();
  }
  ui->Draw(true);
  EXPECT_NEAR(knobs[1]->GetDisplayThreshold(), 2. * std::exp(-10. / 18.) - 1., 1e-9);
  EXPECT_TRUE(vctest::MatchesGolden(*ui, GoldenPath("threshold-knob-states.png")));
}
