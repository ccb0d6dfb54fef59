/*
 * Pins MainGUI's layout on the default 800 by 600 surface: the three field rectangles, each
 * attached control's rectangle, parameter and tag in attach order, the kinds of the controls, the
 * corner resizer and surface settings, and how the text, the pictures and the springs caption are
 * sized and drawn. Some tests build a MainGUI directly on a separate headless surface to check
 * other sizes, a longer title and missing resources without the fixture's editor. Indices into the
 * control list count from after the two text controls that MainGUI attaches first.
 */
#include "EditorFixture.h"
#include "ICornerResizerControl.h"
#include "ISVGControl.h"
#include "ITextControl.h"
#include "IVButtonControl.h"
#include "IVGroupControl.h"
#include "IVKnobControl.h"
#include "ZCaptionControl.h"
#include "ZRICornerResizerControl.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

using namespace iplug::igraphics;

namespace
{
class LayoutTest : public EditorFixture
{
};

struct Expected
{
  const char* what;
  IRECT rect;
  int paramIdx;
  int tag;
};

// Every control MainGUI attaches, in attach (drawing) order, at 800 by 600.
const Expected kControls[] = {
    {"about", IRECT(8, 552, 400, 592), -1, -1},
    {"LOAD", IRECT(449, 547, 547, 577), -1, -1},
    {"SAVE", IRECT(645, 547, 743, 577), -1, -1},
    {"group", IRECT(20, 20, 309.6f, 520), -1, -1},
    {"grey 1", IRECT(28, 72, 113.87f, 444), -1, 994},
    {"grey 2", IRECT(121.87f, 72, 207.73f, 444), -1, 995},
    {"grey 3", IRECT(215.73f, 72, 301.6f, 444), -1, 996},
    {"lit 1", IRECT(28, 72, 113.87f, 444), -1, 997},
    {"lit 2", IRECT(121.87f, 72, 207.73f, 444), -1, 998},
    {"lit 3", IRECT(215.73f, 72, 301.6f, 444), -1, 999},
    {"caption", IRECT(114.8f, 460, 214.8f, 500), 0, -1},
    {"Time", IRECT(345.6f, 32, 556.8f, 198.67f), 1, -1},
    {"Decay", IRECT(556.8f, 32, 768, 198.67f), 4, -1},
    {"Resonance", IRECT(345.6f, 198.67f, 556.8f, 365.33f), 2, -1},
    {"Brightness", IRECT(556.8f, 198.67f, 768, 365.33f), 3, -1},
    {"Density", IRECT(345.6f, 365.33f, 556.8f, 532), 5, -1},
    {"Dry/Wet", IRECT(556.8f, 365.33f, 768, 532), 6, -1},
};
constexpr int kTextControls = 2; // title and "Made in Italy" come first
} // namespace

TEST_F(LayoutTest, FieldRectanglesDivideTheEditor)
{
  // The footer is the bottom 60 pixels inside an 8-pixel margin (532 to 592), split at the middle
  // across, 400; the main area takes the rest above it.
  EXPECT_EQ(Gui()->FooterLeftRect(), IRECT(8, 532, 400, 592));
  EXPECT_EQ(Gui()->MainRect(), IRECT(8, 8, 792, 532));
  EXPECT_EQ(Gui()->FooterRightRect(), IRECT(400, 532, 792, 592));
}

TEST_F(LayoutTest, EveryControlSitsOnItsWorkedRectangleWithItsParameterAndTag)
{
  ASSERT_EQ(ui->NControls(), kTextControls + static_cast<int>(std::size(kControls)));
  for (size_t i = 0; i < std::size(kControls); ++i)
  {
    const Expected& e = kControls[i];
    SCOPED_TRACE(e.what);
    const IControl* control = ui->GetControl(kTextControls + static_cast<int>(i));
    EXPECT_TRUE(RectNear(control->GetRECT(), e.rect));
    EXPECT_EQ(control->GetParamIdx(), e.paramIdx);
    EXPECT_EQ(control->GetTag(), e.tag);
  }
  // An 18 by 18 handle one pixel in from the bottom-right corner.
  EXPECT_EQ(ui->GetCornerResizer()->GetRECT(), IRECT(781, 581, 799, 599));
  // The knob cells share their edges.
  EXPECT_EQ(ui->GetControl(kTextControls + 11)->GetRECT().R, ui->GetControl(kTextControls + 12)->GetRECT().L);
}

TEST_F(LayoutTest, ControlsAreOfTheirKinds)
{
  EXPECT_NE(dynamic_cast<ITextControl*>(ui->GetControl(0)), nullptr);
  EXPECT_NE(dynamic_cast<ITextControl*>(ui->GetControl(1)), nullptr);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(dynamic_cast<IVButtonControl*>(ui->GetControl(kTextControls + i)), nullptr);
  EXPECT_NE(dynamic_cast<IVGroupControl*>(ui->GetControl(kTextControls + 3)), nullptr);
  for (int tag = 994; tag <= 999; ++tag)
  {
    const auto* picture = dynamic_cast<ISVGControl*>(ui->GetControlWithTag(tag));
    ASSERT_NE(picture, nullptr) << tag;
    EXPECT_TRUE(picture->GetSVG().IsValid()) << tag;
  }
  EXPECT_NE(dynamic_cast<ZCaptionControl*>(ui->GetControl(kTextControls + 10)), nullptr);
  for (int i = 11; i < 17; ++i)
    EXPECT_NE(dynamic_cast<IVKnobControl*>(ui->GetControl(kTextControls + i)), nullptr);
  EXPECT_NE(dynamic_cast<ZRICornerResizerControl*>(ui->GetCornerResizer()), nullptr);
  // Scale mode without a new layout on resize, which is why the rectangles stay the same after
  // scaling.
  EXPECT_EQ(ui->GetResizerMode(), EUIResizerMode::Scale);
  EXPECT_FALSE(ui->GetLayoutOnResize());
  EXPECT_NE(ui->GetBackgroundControl(), nullptr);
  EXPECT_TRUE(ui->TooltipsEnabled());
}

TEST_F(LayoutTest, OnlyThePicturesCarryTagsAndEachTagIsFoundOnce)
{
  int tagged = 0;
  ui->ForAllControls(
      [&](IControl& c)
      {
        if (c.GetTag() != -1)
        {
          ++tagged;
          EXPECT_GE(c.GetTag(), 994);
          EXPECT_LE(c.GetTag(), 999);
          // GetControlWithTag returns this very control, so no two controls share a tag.
          EXPECT_EQ(ui->GetControlWithTag(c.GetTag()), &c);
        }
      });
  EXPECT_EQ(tagged, 6);
}

TEST_F(LayoutTest, TitleAndFooterLineAreSizedToTheirTextAroundTheirRectanglesCentres)
{
  struct Case
  {
    int idx;
    const char* text;
    float cx;
    float cy;
  };
  // 204 is the middle of 8 to 400; 562 and 582 are the middles of the two 20-pixel rows of the
  // about area, 552 to 592.
  const Case cases[] = {{0, "Velmora Coilwave", 204, 562}, {1, "Made in Italy", 204, 582}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    const auto* text = dynamic_cast<ITextControl*>(ui->GetControl(c.idx));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetStr(), c.text);
    const IRECT r = text->GetRECT();
    EXPECT_NEAR(r.MW(), c.cx, 0.01f);
    EXPECT_NEAR(r.MH(), c.cy, 0.01f);
    EXPECT_GT(r.W(), 20.f);
    // Narrower than the 392-pixel footer half.
    EXPECT_LT(r.W(), 392.f);
  }
}

TEST_F(LayoutTest, ALongerTitleWidensEquallyAroundTheSameCentre)
{
  IGraphicsHeadless other(plug, 800, 600, 60, 1.f);
  other.SetResourcePath(ui->GetResourcePath());
  // A title too long for the footer half still centres on 204 and overflows both sides equally.
  MainGUI gui(&other, "A much longer title than the footer half can hold, by a long way indeed");
  const IRECT r = other.GetControl(0)->GetRECT();
  EXPECT_NEAR(r.MW(), 204.f, 0.01f);
  EXPECT_GT(r.W(), 392.f);
}

TEST_F(LayoutTest, RectanglesFollowTheFormulasAtOtherSizes)
{
  IGraphicsHeadless other(plug, 1000, 700, 60, 1.f);
  // No resource path is set: the field rectangles depend only on the surface size, here 1000 by
  // 700 with the footer at 632 to 692 and split at 500.
  MainGUI gui(&other, "Velmora Coilwave");
  EXPECT_EQ(gui.FooterLeftRect(), IRECT(8, 632, 500, 692));
  EXPECT_EQ(gui.MainRect(), IRECT(8, 8, 992, 632));
  EXPECT_EQ(gui.FooterRightRect(), IRECT(500, 632, 992, 692));
}

TEST_F(LayoutTest, KnobsAndCaptionShowTheParametersOnOpen)
{
  ui->Draw(true);
  const auto* caption = dynamic_cast<ZCaptionControl*>(ui->GetControl(kTextControls + 10));
  // The caption shows the Springs Number value as words; at value 1 it reads Two with a trailing
  // space.
  EXPECT_STREQ(caption->GetStr(), "Two ");
  for (int i = 11; i < 17; ++i)
  {
    const IControl* knob = ui->GetControl(kTextControls + i);
    // Each knob shows its parameter's normalized value as soon as the editor opens.
    EXPECT_DOUBLE_EQ(knob->GetValue(), plug.GetParam(knob->GetParamIdx())->GetNormalized());
  }
}

TEST_F(LayoutTest, PicturesThatCannotLoadStillLeaveTheirTaggedControls)
{
  IGraphicsHeadless bare(plug, 800, 600, 60, 1.f);
  // From a folder that does not exist the pictures cannot load, yet their six tagged controls are
  // still attached.
  bare.SetResourcePath("/nonexistent");
  MainGUI gui(&bare, "Velmora Coilwave");
  for (int tag = 994; tag <= 999; ++tag)
  {
    const auto* picture = dynamic_cast<ISVGControl*>(bare.GetControlWithTag(tag));
    ASSERT_NE(picture, nullptr) << tag;
    EXPECT_FALSE(picture->GetSVG().IsValid()) << tag;
  }
  const double peaks[3] = {0.5, 0, 0};
  gui.UpdateSprings(peaks, 0);
  // Updating and drawing with pictures that did not load still succeeds.
  EXPECT_TRUE(bare.Draw(true));
}

TEST_F(LayoutTest, TheSpringsCaptionsBoxIsItsWidgetWithTheTextCentredAndTakesClicksAllOver)
{
  const auto* caption = dynamic_cast<ZCaptionControl*>(ui->GetControl(kTextControls + 10));
  ASSERT_NE(caption, nullptr);
  // Frame thickness 2 on each side and the shadow offset 3 at the right and bottom; no value band.
  const IRECT widget = caption->GetWidgetBounds();
  // Worked: 114.8 + 2 = 116.8 and 460 + 2 = 462 at left and top; 214.8 - 2 - 3 = 209.8 and 500 - 2
  // - 3 = 495 at right and bottom.
  EXPECT_TRUE(RectNear(widget, IRECT(116.8f, 462, 209.8f, 495)));
  // Clicks are taken over the whole control rectangle, not only the widget.
  EXPECT_TRUE(RectNear(caption->GetTargetRECT(), IRECT(114.8f, 460, 214.8f, 500)));
  EXPECT_TRUE(widget.Contains(207.f, 493.f)); // the link dot

  // The value's ink lies across the widget's middle row.
  ui->Draw(true);
  int top = 10000, bottom = -1;
  for (int y = 455; y < 505; ++y)
    for (int x = 125; x < 200; ++x)
    {
      const IColor p = ui->GetPixel(x, y); // the accent colour (255, 205, 67), not the frame's (230, 180, 42)
      // Requiring R of at least 245 keeps the frame's darker 230 out of the count.
      if (p.R >= 245 && std::abs(p.G - 205) <= 20 && std::abs(p.B - 67) <= 30)
      {
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
  ASSERT_LT(top, bottom);
  // The ink's vertical middle must lie within 3 pixels of the widget's middle, (462 + 495) / 2 =
  // 478.5.
  EXPECT_NEAR(0.5f * (top + bottom), widget.MH(), 3.f);

  // 470 and 490 lie inside the caption's area, one above and one below the widget's middle.
  for (const float y : {470.f, 490.f})
  {
    SCOPED_TRACE(y);
    Click(164.f, y);
    EXPECT_TRUE(ui->IsPopupMenuOpen());
    Click(1.f, 1.f); // dismiss
  }
}
