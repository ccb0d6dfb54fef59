// The link menu and dot are covered with the toggle's in LinkedControlTest.cpp.
#include "ZKnobControl.h"
#include "../support/GoldenImage.h"
#include "ControlsFixture.h"

using namespace iplug::igraphics;

namespace
{
class KnobTest : public ControlsFixture
{
};
} // namespace

TEST_F(KnobTest, LeftButtonDragsAsTheFrameworkKnob)
{
  struct Case
  {
    const char* name;
    IMouseMod mod;
    double expected;
  };
  // A quarter of the range per knob height, a tenth of that with Shift or Ctrl.
  const Case cases[] = {{"plain", IMouseMod(true), 55.0}, {"fine", IMouseMod(true, false, true), 32.5}};
  const IRECT rect(40, 20, 120, 120);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ui->RemoveAllControls();
    plug.GetParam(ControlsTestPlugin::kPercent)->Set(30.0);
    Attach(new ZKnobControl(rect, ControlsTestPlugin::kPercent));
    plug.OnUIOpen();
    ui->OnMouseDown(80.f, 60.f, c.mod);
    ui->OnMouseDrag(80.f, 60.f - rect.H(), 0.f, -rect.H(), c.mod);
    ui->OnMouseUp(80.f, 60.f - rect.H(), c.mod);
    EXPECT_NEAR(plug.GetParam(ControlsTestPlugin::kPercent)->Value(), c.expected, 1e-4);
    EXPECT_FALSE(ui->IsPopupMenuOpen());
    EXPECT_TRUE(plug.messages.empty());
  }
}

TEST_F(KnobTest, GoldenStates)
{
  // No flag, "Send to group", "Send to all".
  NewSurface(300, 120);
  const char* labels[] = {"Plain", "Group", "All"};
  for (int i = 0; i < 3; ++i)
  {
    auto* knob = Attach(new ZKnobControl(IRECT(10.f + 95.f * i, 10, 95.f + 95.f * i, 110),
                                         ControlsTestPlugin::kPercent, labels[i], DEFAULT_STYLE));
    knob->sendToGroup = i >= 1;
    knob->sendToAll = i == 2;
  }
  plug.GetParam(ControlsTestPlugin::kPercent)->Set(65.0);
  plug.OnUIOpen();
  ui->Draw(true);
  EXPECT_TRUE(vctest::MatchesGolden(*ui, GoldenPath("knob-states.png")));
}
