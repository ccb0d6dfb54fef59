#include "ControlsFixture.h"
#include "ZCaptionControl.h"

using namespace iplug::igraphics;

namespace
{
// No dot: the pixel shows what lies under it, the surface's black base here.
const IColor kNoDot(255, 0, 0, 0);
const IColor kGroupDot(255, 255, 205, 67);
const IColor kAllDot(255, 67, 205, 255);

class LinkMenuTest : public ControlsFixture
{
protected:
  LinkMenuTest()
  {
    caption = Attach(new ZCaptionControl(IRECT(100, 20, 200, 60), ControlsTestPlugin::kInt, IText(),
                                         InvisibleStyle(), 0, ""));
    // As an opening editor does: the controls get the parameters' values.
    plug.OnUIOpen();
  }

  void RightClick() { Click(120.f, 30.f, IMouseMod(false, true)); }

  IColor Dot()
  {
    ui->Draw(true);
    return ui->GetPixel(200 - 7, 60 - 7);
  }

  ZCaptionControl* caption = nullptr;
};
} // namespace

TEST_F(LinkMenuTest, NewControlShowsNoDotAndBothItemsUnchecked)
{
  EXPECT_TRUE(ColorNear(Dot(), kNoDot));
  RightClick();
  EXPECT_EQ(OpenMenu(),
            (std::vector<std::pair<std::string, bool>>{{"Send to group", false}, {"Send to all", false}}));
  EXPECT_TRUE(caption->linkMenuOpen);
}

TEST_F(LinkMenuTest, EachChoiceFlipsItsFlagSendsTheNewStateAndRecoloursTheDot)
{
  struct Step
  {
    int item;
    int tag;
    char byte;
    IColor dot;
    bool groupChecked;
    bool allChecked;
  };
  const Step steps[] = {
      {0, 0, 1, kGroupDot, true, false}, // group on
      {1, 1, 1, kAllDot, true, true},    // both on: "all" wins
      {1, 1, 0, kGroupDot, true, false}, // all off again
      {0, 0, 0, kNoDot, false, false},   // group off: nothing visible
  };
  for (const Step& step : steps)
  {
    SCOPED_TRACE(step.item);
    plug.messages.clear();
    RightClick();
    ChooseMenuItem(step.item);
    ASSERT_EQ(plug.messages.size(), 1u);
    EXPECT_EQ(plug.messages[0].tag, step.tag);
    EXPECT_EQ(plug.messages[0].ctrlTag, ControlsTestPlugin::kInt);
    EXPECT_EQ(plug.messages[0].data, std::string(1, step.byte));
    EXPECT_FALSE(caption->linkMenuOpen);
    EXPECT_TRUE(ColorNear(Dot(), step.dot));
    RightClick();
    EXPECT_EQ(OpenMenu(), (std::vector<std::pair<std::string, bool>>{{"Send to group", step.groupChecked},
                                                                     {"Send to all", step.allChecked}}));
    DismissMenu();
  }
}

TEST_F(LinkMenuTest, MenuOpensWithItsTopLeftAtTheMousePoint)
{
  // The menu's rectangle has its bottom-left corner at the mouse point, and menus open below that corner.
  RightClick();
  const IRECT first = ui->GetPopupMenuItemRect(0);
  EXPECT_NEAR(first.L, 120.f, 2.f);
  EXPECT_NEAR(first.T, 30.f, 2.f);
}

TEST_F(LinkMenuTest, DismissingChangesNoFlagAndSendsNoLinkMessage)
{
  RightClick();
  DismissMenu();
  EXPECT_TRUE(plug.messages.empty());
  EXPECT_FALSE(caption->sendToGroup);
  EXPECT_FALSE(caption->sendToAll);
  EXPECT_FALSE(caption->linkMenuOpen);
  EXPECT_TRUE(ColorNear(Dot(), kNoDot));
  // The caption's own handling still resends the unchanged value.
  EXPECT_EQ(HostParamChanges(ControlsTestPlugin::kInt), 1);
  EXPECT_EQ(plug.GetParam(ControlsTestPlugin::kInt)->Value(), 56.0);
}

TEST_F(LinkMenuTest, ControlWithoutParameterSendsControlTagMinusOne)
{
  auto* free = Attach(new ZCaptionControl(
      IRECT(100, 100, 200, 140), [](IControl*) {}, IText(), InvisibleStyle(), 0, ""));
  Click(150.f, 120.f, IMouseMod(false, true));
  ChooseMenuItem(1);
  ASSERT_EQ(plug.messages.size(), 1u);
  EXPECT_EQ(plug.messages[0].tag, 1);
  EXPECT_EQ(plug.messages[0].ctrlTag, -1);
  EXPECT_TRUE(free->sendToAll);
}

TEST_F(LinkMenuTest, MenuOpenedForAnotherPurposeGoesToTheFrameworkHandling)
{
  // A value menu: linkMenuOpen stays clear, so the choice sets the parameter and sends it, and no link
  // message goes out.
  auto* springs = Attach(new ZCaptionControl(IRECT(100, 100, 200, 140), ControlsTestPlugin::kEnum, IText(),
                                             InvisibleStyle(), 0, ""));
  Click(150.f, 120.f, IMouseMod(true));
  EXPECT_FALSE(springs->linkMenuOpen);
  ChooseMenuItem(0);
  EXPECT_TRUE(plug.messages.empty());
  EXPECT_EQ(plug.GetParam(ControlsTestPlugin::kEnum)->Value(), 0.0);
  EXPECT_FALSE(springs->sendToGroup);
}

TEST_F(LinkMenuTest, MixinRoutesAMenuItDidNotOpenToTheBaseHandling)
{
  // Called directly as a knob or toggle would: the chosen index becomes the parameter's value.
  IPopupMenu menu;
  menu.AddItem("One");
  menu.AddItem("Two");
  menu.AddItem("Three");
  menu.SetChosenItemIdx(2);
  auto* springs = Attach(new ZCaptionControl(IRECT(100, 100, 200, 140), ControlsTestPlugin::kEnum, IText(),
                                             InvisibleStyle(), 0, ""));
  springs->OnLinkMenuSelection(&menu, 0, *springs);
  EXPECT_EQ(plug.GetParam(ControlsTestPlugin::kEnum)->Value(), 2.0);
  EXPECT_TRUE(plug.messages.empty());

  // Dismissed without a choice: nothing at all.
  const size_t changes = plug.changes.size();
  springs->OnLinkMenuSelection(nullptr, 0, *springs);
  EXPECT_EQ(plug.changes.size(), changes);
  EXPECT_TRUE(plug.messages.empty());
}
