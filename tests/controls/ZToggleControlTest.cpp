// The link menu and dot are covered with the knob's in LinkedControlTest.cpp.
#include "ZToggleControl.h"
#include "../support/GoldenImage.h"
#include "ControlsFixture.h"

using namespace iplug::igraphics;

namespace
{
class ToggleTest : public ControlsFixture
{
};
} // namespace

// Left clicks toggle kPercent between 100 and 0 even with sendToAll set. They open no link menu,
// send no link message, leave the flag as it was, and count as one host change per click.
TEST_F(ToggleTest, LeftClicksSwitchAsTheFrameworkToggleWhateverTheFlags)
{
  auto* toggle = Attach(new ZToggleControl(IRECT(30, 20, 110, 60), ControlsTestPlugin::kPercent));
  // OnUIOpen hands the parameters' values to the attached controls before the first click.
  plug.OnUIOpen();
  toggle->sendToAll = true;
  const iplug::IParam* mix = plug.GetParam(ControlsTestPlugin::kPercent);
  Click(50.f, 30.f, IMouseMod(true));
  EXPECT_EQ(mix->Value(), 100.0);
  Click(50.f, 30.f, IMouseMod(true));
  EXPECT_EQ(mix->Value(), 0.0);
  EXPECT_EQ(HostParamChanges(ControlsTestPlugin::kPercent), 2);
  EXPECT_FALSE(ui->IsPopupMenuOpen());
  EXPECT_TRUE(plug.messages.empty());
  EXPECT_TRUE(toggle->sendToAll);
}

TEST_F(ToggleTest, GoldenStates)
{
  // Off without a flag; on with "Send to group"; on with "Send to all".
  NewSurface(300, 70);
  const char* labels[] = {"Plain", "Group", "All"};
  for (int i = 0; i < 3; ++i)
  {
    auto* toggle = Attach(new ZToggleControl(IRECT(10.f + 95.f * i, 10, 95.f + 95.f * i, 60),
                                             i == 0 ? ControlsTestPlugin::kInt : ControlsTestPlugin::kPercent,
                                             labels[i], DEFAULT_STYLE, "off", "on"));
    // The second toggle gets only sendToGroup; the third has both flags set.
    toggle->sendToGroup = i >= 1;
    toggle->sendToAll = i == 2;
  }
  // Values are set after attaching and before OnUIOpen, which passes them to the toggles. Per the
  // test's comment, the first toggle, on kInt, should show "off", and the two kPercent toggles at
  // 100 should show "on".
  plug.GetParam(ControlsTestPlugin::kInt)->Set(30.0);
  plug.GetParam(ControlsTestPlugin::kPercent)->Set(100.0);
  plug.OnUIOpen();
  ui->Draw(true);
  EXPECT_TRUE(vctest::MatchesGolden(*ui, GoldenPath("toggle-states.png")));
}
