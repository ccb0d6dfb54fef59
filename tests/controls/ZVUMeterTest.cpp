#include "ZVUMeter.h"
#include "MeterFixture.h"

#include "../support/GoldenImage.h"

#include <cmath>
#include <cstdio>
#include <limits>

using namespace iplug::igraphics;

namespace
{
// A 300 by 100 meter: 0 dB 200 pixels from the left edge; bars on rows 0..41 and 58..99 of the control, the
// scale numbers on the rows between.
class VUMeterTest : public MeterFixture
{
protected:
  static constexpr IRECT kBounds{30, 20, 330, 120};
  static constexpr IColor kGreen{255, 0, 180, 0};
  static constexpr IColor kRed{255, 220, 0, 0};
  static constexpr IColor kTickGrey{255, 120, 120, 120};
  static constexpr float kTopRow = 10, kBottomRow = 75; // a row inside each bar
  static constexpr int kTicks[] = {21, 65, 91, 114, 143, 160, 179, 200, 224, 250, 280};

  VUMeterTest() { NewSurface(360, 140); }

  ZVUMeter* AddMeter()
  {
    auto* meter = Attach(new ZVUMeter(kBounds, MeterStyle()));
    meter->SetColor(kGreen);
    meter->SetOverColor(kRed);
    return meter;
  }
  IColor At(float column, float row) const { return Px(kBounds.L + column, kBounds.T + row); }
  void DrawFrames(int n)
  {
    for (int i = 0; i < n; ++i)
      ui->Draw(true);
  }
};
} // namespace

TEST_F(VUMeterTest, ScaleTicksAndNumbersStandAtTheirDecibels)
{
  AddMeter();
  ui->Draw(true);
  for (const int x : kTicks)
  {
    for (const float row : {kTopRow, kBottomRow})
    {
      EXPECT_EQ(At(x, row), kTickGrey) << "tick " << x << " row " << row;
      EXPECT_EQ(At(x + 1, row), kBackground) << "tick " << x << " row " << row;
    }
  }

  // The numbers sit in 14 by 16 boxes centred on the ticks, in the band between the bars.
  auto expected = MakeSurface(360, 140);
  const IText text = MeterStyle().labelText;
  expected->AttachControl(new SketchControl(kBounds,
                                            [&](IGraphics& g)
                                            {
                                              const int dbs[] = {-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3};
                                              for (int i = 0; i < 11; ++i)
                                              {
                                                char s[8];
                                                std::snprintf(s, sizeof s, "%d", dbs[i]);
                                                const float x = kBounds.L + kTicks[i];
                                                g.DrawText(text, s, IRECT(x - 7, 62, x + 7, 78));
                                              }
                                            }));
  expected->Draw(true);
  EXPECT_LE(MaxDifference(*ui, *expected, IRECT(0, 62, 360, 78)), 1);
}

TEST_F(VUMeterTest, SteadyAmplitudesSettleAtTheirLengthOnBothBars)
{
  struct Case
  {
    double amplitude;
    int length;
  };
  // 1.0 is 0 dB, 0.5 is -6.02 dB, 0.1 is -20 dB; a negative amplitude shows like its magnitude.
  const Case cases[] = {{1.0, 200}, {0.5, 102}, {0.1, 21}, {-0.5, 102}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "amplitude " << c.amplitude);
    NewSurface(360, 140);
    ZVUMeter* meter = AddMeter();
    meter->SetLevel(0, c.amplitude);
    meter->SetLevel(5, c.amplitude); // any channel but 0 feeds the bottom bar
    DrawFrames(200);
    for (const float row : {kTopRow, kBottomRow})
    {
      EXPECT_EQ(At(c.length - 2, row), kGreen) << "row " << row;
      EXPECT_EQ(At(c.length + 1, row), kGreen) << "row " << row; // the 3-pixel marker at the length
      EXPECT_EQ(At(c.length + 3, row), kBackground) << "row " << row;
    }
  }

  // +6 dB fills the width, in the over colour beyond 0 dB, and leaves no marker.
  NewSurface(360, 140);
  ZVUMeter* meter = AddMeter();
  meter->SetLevel(0, 2.0);
  DrawFrames(200);
  EXPECT_EQ(At(150, kTopRow), kGreen);
  EXPECT_EQ(At(198, kTopRow), kGreen);
  EXPECT_EQ(At(202, kTopRow), kRed);
  EXPECT_EQ(At(299, kTopRow), kRed);
  EXPECT_EQ(At(300, kTopRow), kBase);
  EXPECT_EQ(At(1, kBottomRow), kGreen); // the silent bottom bar's marker
}

TEST_F(VUMeterTest, TwoSmoothingStagesEachSettleToOnePercentIn200ms)
{
  struct Case
  {
    int fps;
    double coeff;
  };
  const Case cases[] = {{60, 0.68129}, {30, 0.46416}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.fps << " fps");
    NewSurface(360, 140, 1.f, c.fps);
    ZVUMeter* meter = AddMeter();
    meter->SetLevel(0, 1.0);
    // A step from silence through two equal one-pole stages: 1 - c^n - n (1 - c) c^n after n frames.
    for (int n = 1; n <= c.fps; ++n)
    {
      ui->Draw(true);
      const double cn = std::pow(c.coeff, n);
      ASSERT_NEAR(meter->GetSmoothedLevel(0), 1. - cn - n * (1. - c.coeff) * cn, 1e-4) << "frame " << n;
    }
    EXPECT_EQ(meter->GetSmoothedLevel(1), 0.);
  }
  // About 0.102 after the first frame at 60 frames per second.
  NewSurface(360, 140, 1.f, 60);
  ZVUMeter* meter = AddMeter();
  meter->SetLevel(0, 1.0);
  ui->Draw(true);
  EXPECT_NEAR(meter->GetSmoothedLevel(0), 0.102, 0.001);
}

TEST_F(VUMeterTest, SurfaceWithoutAUsableFrameRateShowsTheLevelsAtOnce)
{
  for (const int fps : {0, -60})
  {
    SCOPED_TRACE(testing::Message() << fps << " fps");
    NewSurface(360, 140, 1.f, fps);
    ZVUMeter* meter = AddMeter();
    meter->SetLevel(0, 0.5);
    meter->SetLevel(1, 0.25);
    ui->Draw(true);
    EXPECT_EQ(meter->GetSmoothedLevel(0), 0.5);
    EXPECT_EQ(meter->GetSmoothedLevel(1), 0.25);
    meter->SetLevel(0, 0.125);
    ui->Draw(true);
    EXPECT_EQ(meter->GetSmoothedLevel(0), 0.125);
  }
}

TEST_F(VUMeterTest, MarkersHoldTheLongestLengthUntilTheyAreClearedEveryTwoSeconds)
{
  ZVUMeter* meter = AddMeter();
  // Frame 1 clears the markers and starts the period; the next clearing is at frame 121.
  for (int frame = 1; frame <= 121; ++frame)
  {
    meter->SetLevel(0, frame <= 100 ? 1.0 : 0.0);
    ui->Draw(true);
    if (frame == 100 || frame == 120)
    {
      EXPECT_EQ(At(201, kTopRow), kGreen) << "frame " << frame;
    }
  }
  EXPECT_EQ(At(201, kTopRow), kBackground);
  EXPECT_EQ(At(150, kTopRow), kBackground); // the bar has fallen
}

TEST_F(VUMeterTest, SilentMeterShowsBothMarkersAtTheLeftEdge)
{
  AddMeter();
  ui->Draw(true);
  for (const float row : {kTopRow, kBottomRow})
  {
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(At(x, row), kGreen) << "column " << x;
    EXPECT_EQ(At(3, row), kBackground);
  }
}

TEST_F(VUMeterTest, ClipFlashTintsTheWholeControlForOneSecondOfFrames)
{
  const IColor tinted = Over(IColor(150, 255, 0, 0), kBackground);
  NewSurface(360, 140);
  ZVUMeter* meter = AddMeter();
  ui->Draw(true);
  meter->SetClip();
  EXPECT_TRUE(meter->IsDirty());
  int tintedFrames = 0;
  for (int frame = 0; frame < 70; ++frame)
  {
    ui->Draw(true);
    tintedFrames += ColorNear(At(100, kTopRow), tinted);
  }
  EXPECT_EQ(tintedFrames, 60);
  EXPECT_EQ(At(100, kTopRow), kBackground);
}

TEST_F(VUMeterTest, AmplitudesThatAreNotFiniteLeaveTheMeterAbleToRecover)
{
  ZVUMeter* meter = AddMeter();
  meter->SetLevel(0, 0.5);
  meter->SetLevel(1, std::numeric_limits<double>::infinity());
  DrawFrames(100);
  meter->SetLevel(0, std::numeric_limits<double>::quiet_NaN()); // ignored: the top bar keeps 0.5
  DrawFrames(100);
  EXPECT_NEAR(meter->GetSmoothedLevel(0), 0.5, 1e-6);
  EXPECT_EQ(At(299, kBottomRow), kRed); // infinite: a full bar

  meter->SetLevel(1, 0.);
  DrawFrames(200);
  EXPECT_LT(meter->GetSmoothedLevel(1), 1e-6);
  EXPECT_EQ(At(150, kBottomRow), kBackground);
}

TEST_F(VUMeterTest, LevelsComeFromTheEditorThreadOnly)
{
  // The editor deletes its controls when it closes: the meter offers nothing another thread could call.
  EXPECT_FALSE(MeterFedFromOtherThreads<ZVUMeter>);
}

TEST_F(VUMeterTest, GoldenStates)
{
  NewSurface(340, 380);
  auto add = [&](float top)
  {
    auto* meter = Attach(new ZVUMeter(IRECT(20, top, 320, top + 100), MeterStyle()));
    meter->SetColor(kGreen);
    meter->SetOverColor(kRed);
    return meter;
  };
  ZVUMeter* falling = add(20);   // fallen back from louder levels: markers ahead of the bars
  add(140);                      // nothing fed
  ZVUMeter* clipping = add(260); // over 0 dB and flashing
  for (int frame = 0; frame < 70; ++frame)
  {
    falling->SetLevel(0, frame < 40 ? 1.0 : 0.5);
    falling->SetLevel(1, frame < 40 ? 1.9 : 1.4);
    clipping->SetLevel(0, 1.2);
    clipping->SetLevel(1, 0.3);
    if (frame == 65)
      clipping->SetClip();
    ui->Draw(true);
  }
  EXPECT_TRUE(vctest::MatchesGolden(*ui, GoldenPath("zvumeter-states.png")));
}
