/*
 * Checks the editor's life cycle through the fixture's controller: each open builds one MainGUI
 * and each close drops it, idle ticks with the editor closed change nothing, the scale set with
 * the corner handle outlasts a reopen, opening or laying out again keeps the existing MainGUI, two
 * plug-in instances keep separate editors, and knob drags and the springs caption menu reach the
 * plug-in's parameters.
 */
#include "EditorFixture.h"
#include "ICornerResizerControl.h"

#include <vector>

using namespace iplug::igraphics;

namespace
{
class LifecycleTest : public EditorFixture
{
protected:
  // Rectangles of all attached controls in attach order, used to show that scaling leaves layout
  // coordinates as they were.
  std::vector<IRECT> Rects() const
  {
    std::vector<IRECT> rects;
    for (int i = 0; i < ui->NControls(); ++i)
      rects.push_back(ui->GetControl(i)->GetRECT());
    return rects;
  }
};
} // namespace

TEST_F(LifecycleTest, EachOpeningBuildsOneMainGUIAndEachClosingLeavesNone)
{
  for (int round = 0; round < 3; ++round)
  {
    SCOPED_TRACE(round);
    ASSERT_NE(Gui(), nullptr);
    EXPECT_EQ(plug.GetUI(), ui);
    // Tag 994 is the first grey picture; checking its rectangle every round shows that each open
    // lays the editor out the same way.
    EXPECT_EQ(ui->GetControlWithTag(994)->GetRECT(), IRECT(28, 72, 113.866669f, 444));
    Close();
    EXPECT_EQ(Gui(), nullptr);
    EXPECT_EQ(plug.GetUI(), nullptr);
    // Idle ticks while no editor is open touch nothing.
    plug.mPeaks[0].store(0.4);
    editor.OnTimer();
    EXPECT_EQ(Gui(), nullptr);
    Open();
    // The peak stored while the editor was closed does not carry into the new MainGUI's levels.
    EXPECT_EQ(Gui()->Levels()[0], 0.0);
  }
}

TEST_F(LifecycleTest, ScaleSetWithTheCornerHandleSurvivesClosingAndReopening)
{
  const std::vector<IRECT> before = Rects();
  // Drag the handle from its middle until the editor is half as large again.
  ui->OnMouseDown(790.f, 590.f, IMouseMod(true));
  ui->OnMouseDrag(1190.f, 890.f, 400.f, 300.f, IMouseMod(true));
  ui->OnMouseUp(1190.f, 890.f, IMouseMod(true));
  // The drag only has to raise the scale; setting exactly 1.5 afterwards makes the later image
  // size exact.
  ASSERT_GT(ui->GetDrawScale(), 1.f);
  ui->SetDrawScale(1.5f);
  // In scale mode control rectangles stay in the 800 by 600 layout space; only the drawing scale
  // changes.
  EXPECT_EQ(Rects(), before);

  Close();
  Open();
  EXPECT_EQ(ui->GetDrawScale(), 1.5f);
  // Width and Height stay at the layout size; the 1.5 scale shows only in the drawn image, 800 by
  // 600 becoming 1200 by 900.
  EXPECT_EQ(ui->Width(), 800);
  EXPECT_EQ(ui->Height(), 600);
  EXPECT_EQ(Rects(), before);
  EXPECT_EQ(Gui()->MainRect(), IRECT(8, 8, 792, 532));
  ui->Draw(true);
  EXPECT_EQ(ui->ImageWidth(), 1200);
  EXPECT_EQ(ui->ImageHeight(), 900);
}

TEST_F(LifecycleTest, OpeningAnOpenEditorAgainKeepsItsMainGUI)
{
  MainGUI* first = Gui();
  const int controls = ui->NControls();
  // Opening an open editor returns the same surface and attaches no further controls.
  EXPECT_EQ(editor.Open(nullptr), ui);
  EXPECT_EQ(Gui(), first);
  EXPECT_EQ(ui->NControls(), controls);
  // Even a second layout of the same surface leaves the one MainGUI in place.
  plug.mLayoutFunc(ui);
  EXPECT_EQ(Gui(), first);
}

TEST_F(LifecycleTest, TwoPlugInsKeepTheirOwnEditors)
{
  VelmoraCoilwave other{iplug::InstanceInfo{}};
  other.mMakeGraphicsFunc = [&other]() { return MakeHeadless(other); };
  // A second plug-in with its own controller; closing it must leave the fixture's MainGUI in
  // place.
  EditorController otherEditor(other);
  IGraphics* otherUI = otherEditor.Open(nullptr);
  ASSERT_NE(otherUI, nullptr);
  ASSERT_NE(other.mMainGUI.Get(), nullptr);
  EXPECT_NE(other.mMainGUI.Get(), Gui());

  otherEditor.Close();
  EXPECT_EQ(other.mMainGUI.Get(), nullptr);
  ASSERT_NE(Gui(), nullptr);
  plug.mPeaks[1].store(0.3);
  // Springs value 1 means two springs; the peak of 0.3 on spring 2 shows as level 0.6, since a
  // peak lights its level at twice its value.
  plug.mParamCache[kSpringsNumber].store(1);
  editor.OnTimer();
  EXPECT_DOUBLE_EQ(Gui()->Levels()[1], 0.6);
}

TEST_F(LifecycleTest, DraggingAKnobReachesThePlugIn)
{
  struct Case
  {
    const char* knob;
    float x, y;
    int param;
  };
  // Points inside the Time and Dry/Wet knob cells; a 60-pixel drag upward raises the value.
  const Case cases[] = {{"Time", 451, 115, kTime}, {"Dry/Wet", 662, 448, kDryWet}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.knob);
    const double before = plug.GetParam(c.param)->GetNormalized();
    ui->OnMouseDown(c.x, c.y, IMouseMod(true));
    ui->OnMouseDrag(c.x, c.y - 60, 0.f, -60.f, IMouseMod(true));
    ui->OnMouseUp(c.x, c.y - 60, IMouseMod(true));
    const double after = plug.GetParam(c.param)->GetNormalized();
    EXPECT_GT(after, before);
    // The hook ran on this (the UI) thread: the plug-in's cache holds the new raw value.
    EXPECT_EQ(plug.mParamCache[static_cast<size_t>(c.param)].load(), plug.GetParam(c.param)->Value());
  }
  // Cache slot 7 follows Dry/Wet as the parameter's value divided by 100.
  EXPECT_NEAR(plug.mParamCache[7].load(), plug.GetParam(kDryWet)->Value() / 100.0, 1e-12);
}

TEST_F(LifecycleTest, TheSpringsCaptionMenuSwitchesTheNumberOfSpringsShownAtTheNextTick)
{
  // 164.8 is the middle of the caption's rectangle across (114.8 to 214.8), and 470 lies inside
  // its height.
  Click(164.8f, 470.f);
  ASSERT_TRUE(ui->IsPopupMenuOpen());
  const IRECT third = ui->GetPopupMenuItemRect(2);
  // Menu item 2 is the third entry: it sets the parameter to 2.0 and the plug-in's spring count to
  // three at once.
  Click(third.MW(), third.MH());
  EXPECT_EQ(plug.GetParam(kSpringsNumber)->Value(), 2.0);
  EXPECT_EQ(plug.mNumSprings.load(), 3);
  // The pictures change only at the next timer tick, after which the third lit picture, tag 999,
  // is shown.
  editor.OnTimer();
  EXPECT_FALSE(ui->GetControlWithTag(999)->IsHidden());
}
