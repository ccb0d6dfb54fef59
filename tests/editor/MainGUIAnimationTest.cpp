/*
 * Drives MainGUI's spring animation, either through the plug-in's idle tick or by calling
 * UpdateSprings directly, and reads the results back from the six tagged pictures. Tags 994 to 996
 * are the grey pictures of springs 1 to 3, and 997 to 999 the lit ones, whose blend weight follows
 * each spring's level. The tests cover how the picture area is split by spring count, how a peak
 * lights a level at twice its value and fades by 0.0125 a tick, the capping of weights at 1,
 * counts outside 0 to 2, and a surface without the pictures.
 */
#include "EditorFixture.h"

#include <vector>

using namespace iplug::igraphics;

namespace
{
class AnimationTest : public EditorFixture
{
protected:
  /** One idle tick of the plug-in with these peaks and this "Springs Number" value. */
  void Tick(double p0, double p1, double p2, int springsValue)
  {
    plug.mPeaks[0].store(p0);
    plug.mPeaks[1].store(p1);
    plug.mPeaks[2].store(p2);
    plug.mParamCache[kSpringsNumber].store(springsValue);
    plug.OnIdle();
  }

  IControl* Picture(int tag) const { return ui->GetControlWithTag(tag); }
  // Blend weight of the lit picture of spring 0, 1 or 2, tags 997 to 999.
  float Weight(int spring) const { return Picture(997 + spring)->GetBlend()->mWeight; }

  std::vector<int> Shown() const
  {
    std::vector<int> shown;
    for (int tag = 994; tag <= 999; ++tag)
      if (!Picture(tag)->IsHidden())
        shown.push_back(tag);
    return shown;
  }
};
} // namespace

TEST_F(AnimationTest, ArrangesOneTwoOrThreeSpringsOverThePictureArea)
{
  struct Case
  {
    int springsValue;
    std::vector<int> shown;
    std::vector<IRECT> columns; // of springs 1, 2, 3 in order, for the shown ones
  };
  // Worked columns: the area 24 to 305.6 is 281.6 wide, so two springs split it at 164.8 and three
  // give columns about 93.87 wide, at 117.87 and 211.73.
  const Case cases[] = {
      {0, {994, 997}, {IRECT(24, 68, 305.6f, 448)}},
      {1, {994, 995, 997, 998}, {IRECT(24, 68, 164.8f, 448), IRECT(164.8f, 68, 305.6f, 448)}},
      {2,
       {994, 995, 996, 997, 998, 999},
       {IRECT(24, 68, 117.87f, 448), IRECT(117.87f, 68, 211.73f, 448), IRECT(211.73f, 68, 305.6f, 448)}},
      {3, {}, {}},
      {-1, {}, {}},
      {1, {994, 995, 997, 998}, {IRECT(24, 68, 164.8f, 448), IRECT(164.8f, 68, 305.6f, 448)}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.springsValue);
    // Only 0 to 2 go through the plug-in; 3 and -1 are passed straight to UpdateSprings to show
    // that they hide every picture, and the last case shows that a valid count brings the pictures
    // back.
    if (c.springsValue >= 0 && c.springsValue <= 2)
      Tick(0, 0, 0, c.springsValue);
    else
      Gui()->UpdateSprings(std::vector<double>(3, 0.).data(), c.springsValue);
    EXPECT_EQ(Shown(), c.shown);
    for (size_t i = 0; i < c.columns.size(); ++i)
    {
      EXPECT_TRUE(RectNear(Picture(994 + static_cast<int>(i))->GetRECT(), c.columns[i]));
      EXPECT_TRUE(RectNear(Picture(997 + static_cast<int>(i))->GetRECT(), c.columns[i]));
    }
  }
}

TEST_F(AnimationTest, APeakLightsTwiceItsValueThenFadesByAnEightiethPerTickDownToZero)
{
  Tick(0.25, 0, 0, 0);
  EXPECT_DOUBLE_EQ(Gui()->Levels()[0], 0.5);
  EXPECT_FLOAT_EQ(Weight(0), 0.5f);
  double expected = 0.5;
  for (int tick = 1; tick <= 40; ++tick)
  {
    Tick(0, 0, 0, 0);
    // Each tick takes off 0.0125, one eightieth, so 0.5 reaches zero after 40 ticks and stays
    // clamped there.
    expected = std::max(0.0, expected - 0.0125);
    EXPECT_NEAR(Gui()->Levels()[0], expected, 1e-12) << tick;
    // Below 1 the lit picture's weight is the level itself.
    EXPECT_FLOAT_EQ(Weight(0), static_cast<float>(Gui()->Levels()[0])) << tick;
  }
  EXPECT_NEAR(Gui()->Levels()[0], 0.0, 1e-12);
  for (int tick = 0; tick < 5; ++tick)
    Tick(0, 0, 0, 0);
  EXPECT_EQ(Gui()->Levels()[0], 0.0);
  EXPECT_EQ(Weight(0), 0.f);
}

TEST_F(AnimationTest, ALevelAboveOneStaysFullyLitUntilItHasDecayedToOne)
{
  // A peak of 0.6 lights level 1.2; the weight stays 1 for that tick and 16 fades down to 1.0, and
  // the 17th fade drops it below one. The cap of 100 keeps the loop from running on if the weight
  // never drops.
  Tick(0.6, 0, 0, 0);
  int fullTicks = 1;
  while (Weight(0) == 1.f && fullTicks < 100)
  {
    Tick(0, 0, 0, 0);
    fullTicks += Weight(0) == 1.f;
  }
  EXPECT_EQ(fullTicks, 17);
  EXPECT_LT(Weight(0), 1.f);
}

TEST_F(AnimationTest, HeldPeaksHoldTheLevelsAndUnusedSpringsFadeEvenWhileHidden)
{
  Tick(0.1, 0.3, 0.45, 2);
  Tick(0.1, 0, 0, 0); // back to one spring: springs 2 and 3 are hidden and get no peaks
  for (int i = 0; i < 10; ++i)
    Tick(0.1, 0, 0, 0);
  // The held peak of 0.1 re-lights spring 1 each tick, so its level stays at 0.2 instead of
  // fading.
  EXPECT_DOUBLE_EQ(Gui()->Levels()[0], 0.2);
  // One tick back to a single spring plus ten more make 11 fades from the 0.6 and 0.9 lit by the
  // first tick.
  EXPECT_NEAR(Gui()->Levels()[1], 0.6 - 11 * 0.0125, 1e-12);
  EXPECT_NEAR(Gui()->Levels()[2], 0.9 - 11 * 0.0125, 1e-12);
  EXPECT_TRUE(Picture(998)->IsHidden());
  // A hidden picture still has its weight updated.
  EXPECT_FLOAT_EQ(Weight(2), static_cast<float>(Gui()->Levels()[2]));
  // The grey pictures keep their full weight.
  for (int tag = 994; tag <= 996; ++tag)
    EXPECT_EQ(Picture(tag)->GetBlend()->mWeight, 1.f);
}

TEST_F(AnimationTest, LevelsAndWeightsMoveEvenWhenEveryPictureIsHidden)
{
  const double peaks[3] = {0.2, 0.7, 0.0};
  // Count 3 is outside 0 to 2, so every picture is hidden, yet levels and weights still move: 0.7
  // gives level 1.4, shown as weight 1.
  Gui()->UpdateSprings(peaks, 3);
  EXPECT_TRUE(Shown().empty());
  EXPECT_DOUBLE_EQ(Gui()->Levels()[0], 0.4);
  EXPECT_DOUBLE_EQ(Gui()->Levels()[1], 1.4);
  EXPECT_FLOAT_EQ(Weight(0), 0.4f);
  EXPECT_EQ(Weight(1), 1.f);
  EXPECT_EQ(Weight(2), 0.f);
  // The peaks are read, never written.
  EXPECT_EQ(peaks[0], 0.2);
  EXPECT_EQ(peaks[1], 0.7);
}

TEST_F(AnimationTest, BeforeTheFirstTickAllSixPicturesShowAtFullWeight)
{
  EXPECT_EQ(Shown(), (std::vector<int>{994, 995, 996, 997, 998, 999}));
  for (int spring = 0; spring < 3; ++spring)
    EXPECT_EQ(Weight(spring), 1.f);
}

TEST_F(AnimationTest, AMissingPictureIsSkippedWithoutFailing)
{
  // A surface that holds none of the tagged pictures: the call must not fail.
  IGraphicsHeadless bare(plug, 800, 600, 60, 1.f);
  // MainGUI attaches its controls to the bare surface when built; removing them all leaves
  // UpdateSprings no tagged picture to find.
  MainGUI gui(&bare, "Velmora Coilwave");
  bare.RemoveAllControls();
  const double peaks[3] = {0.5, 0.5, 0.5};
  gui.UpdateSprings(peaks, 2);
  // The level is still computed: a peak of 0.5 gives 1.0.
  EXPECT_DOUBLE_EQ(gui.Levels()[2], 1.0);
}
