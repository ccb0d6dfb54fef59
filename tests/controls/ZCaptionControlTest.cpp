/*
 * Each test drives a ZCaptionControl on the headless surface from ControlsFixture. It attaches a
 * caption over kRect, bound to one of the test plugin's parameters or to an action, and feeds
 * mouse or key events through ui. It then checks the parameter value, the caption's string, any
 * open menu or text entry, and what the plugin recorded in changes and messages. Loops over cases
 * call RemoveAllControls first, so each case sees only its own caption. (kX, kY) is the centre of
 * kRect, so every click lands inside it.
 */
#include "ZCaptionControl.h"
#include "ControlsFixture.h"

using namespace iplug::igraphics;

namespace
{
class CaptionTest : public ControlsFixture
{
protected:
  ZCaptionControl* AttachCaption(int paramIdx, const IVStyle& style = InvisibleStyle())
  {
    return Attach(new ZCaptionControl(kRect, paramIdx, IText(), style, 0, ""));
  }

  // Sets the value on the parameter itself, not through the caption, as a host moving the
  // parameter would.
  void SetParam(int idx, double value) { plug.GetParam(idx)->Set(value); }
  double Param(int idx) const { return plug.GetParam(idx)->Value(); }

  static constexpr float kX = 150.f;
  static constexpr float kY = 40.f;
  const IRECT kRect{100, 20, 200, 60};
};
} // namespace

// An enumerated parameter has no unit, so its text still ends with the single space.
TEST_F(CaptionTest, ShowsTheDisplayTextAndTheUnitAfterOneSpace)
{
  struct Case
  {
    int param;
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {ControlsTestPlugin::kEnum, 1, "Two "},
      {ControlsTestPlugin::kEnum, 2, "Three "},
      {ControlsTestPlugin::kInt, 56, "56 ms"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.shown);
    ui->RemoveAllControls();
    // The caption is attached before the value is set, and the string is read only after a full
    // draw.
    auto* caption = AttachCaption(c.param);
    SetParam(c.param, c.value);
    ui->Draw(true);
    EXPECT_STREQ(caption->GetStr(), c.shown);
  }
}

TEST_F(CaptionTest, LeftClickOnAnEnumeratedParameterOffersItsValuesWithTheCurrentOneChecked)
{
  AttachCaption(ControlsTestPlugin::kEnum);
  Click(kX, kY, IMouseMod(true));
  // The checked item follows the current value: kEnum defaults to 1, so "Two" is checked.
  EXPECT_EQ(OpenMenu(),
            (std::vector<std::pair<std::string, bool>>{{"One", false}, {"Two", true}, {"Three", false}}));
  // The menu opens under the caption's rectangle.
  EXPECT_NEAR(ui->GetPopupMenuItemRect(0).L, kRect.L, 2.f);

  // Item 2 is "Three", so the value becomes 2, with exactly one recorded change and one host
  // change.
  ChooseMenuItem(2);
  EXPECT_EQ(Param(ControlsTestPlugin::kEnum), 2.0);
  EXPECT_EQ(plug.changes, std::vector<int>{ControlsTestPlugin::kEnum});
  EXPECT_EQ(HostParamChanges(ControlsTestPlugin::kEnum), 1);
}

TEST_F(CaptionTest, LeftClickOnOtherParametersOpensNothing)
{
  AttachCaption(ControlsTestPlugin::kInt);
  Click(kX, kY, IMouseMod(true));
  EXPECT_FALSE(ui->IsPopupMenuOpen());
  EXPECT_TRUE(plug.changes.empty());
}

// IMouseMod's fifth flag is Alt, so this click is left button plus Alt; the defaults are 1, 56 and
// 30.
TEST_F(CaptionTest, AltClickResetsToTheDefaultWhateverTheParameterType)
{
  struct Case
  {
    int param;
    double moved;
    double def;
  };
  const Case cases[] = {
      {ControlsTestPlugin::kEnum, 2, 1},
      {ControlsTestPlugin::kInt, 90, 56},
      {ControlsTestPlugin::kPercent, 80, 30},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.param);
    ui->RemoveAllControls();
    AttachCaption(c.param);
    SetParam(c.param, c.moved);
    Click(kX, kY, IMouseMod(true, false, false, false, true));
    EXPECT_FALSE(ui->IsPopupMenuOpen());
    EXPECT_EQ(Param(c.param), c.def);
  }
}

// With kPercent spanning 0 to 100 and a 40-pixel height, one height up from 30 gives 30 + 25 = 55.
// Shift or Ctrl adds 2.5 instead, giving 32.5. From 90 the result clamps at 100, and two heights
// down from 10 clamps at 0.
TEST_F(CaptionTest, VerticalDragMovesAQuarterPerHeightOrATenthOfThatWhenFine)
{
  struct Case
  {
    const char* name;
    IMouseMod mod;
    double start;
    float dY;
    double expected;
  };
  const float h = kRect.H();
  const Case cases[] = {
      {"up one height", IMouseMod(true), 30, -h, 55},
      {"down one height", IMouseMod(true), 30, h, 5},
      {"shift", IMouseMod(true, false, true), 30, -h, 32.5},
      {"ctrl", IMouseMod(true, false, false, true), 30, -h, 32.5},
      {"clamped at the top", IMouseMod(true), 90, -h, 100},
      {"clamped at the bottom", IMouseMod(true), 10, 2 * h, 0},
  };
  AttachCaption(ControlsTestPlugin::kPercent);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    SetParam(ControlsTestPlugin::kPercent, c.start);
    // Each case is one down, drag, up sequence with a single drag event of dY; negative dY moves
    // up.
    ui->OnMouseDown(kX, kY, c.mod);
    ui->OnMouseDrag(kX, kY + c.dY, 0.f, c.dY, c.mod);
    ui->OnMouseUp(kX, kY + c.dY, c.mod);
    EXPECT_NEAR(Param(ControlsTestPlugin::kPercent), c.expected, 1e-9);
  }
}

// The first drag, half a height up from the default 30, gives 42.5. After the host sets 70, the
// same drag gives 70 + 12.5 = 82.5 rather than 55, so each delta applies to the parameter's
// current value.
TEST_F(CaptionTest, EachDragEventStartsFromTheParameter)
{
  AttachCaption(ControlsTestPlugin::kPercent);
  ui->OnMouseDown(kX, kY, IMouseMod(true));
  ui->OnMouseDrag(kX, kY - 20, 0.f, -20.f, IMouseMod(true));
  EXPECT_NEAR(Param(ControlsTestPlugin::kPercent), 42.5, 1e-9);
  // The host moves the parameter in the middle of the drag.
  SetParam(ControlsTestPlugin::kPercent, 70);
  ui->OnMouseDrag(kX, kY - 40, 0.f, -20.f, IMouseMod(true));
  EXPECT_NEAR(Param(ControlsTestPlugin::kPercent), 82.5, 1e-9);
}

TEST_F(CaptionTest, HoverChangesCursorAndHighlightOnlyForParametersThatAreNotEnumerated)
{
  IVStyle style = InvisibleStyle();
  // The highlight colour is opaque, so a hover highlight changes the sampled pixel (110, 25) near
  // kRect's top-left corner.
  style.colorSpec[kHL] = IColor(255, 255, 205, 67);
  struct Case
  {
    int param;
    bool hovers;
  };
  const Case cases[] = {{ControlsTestPlugin::kEnum, false}, {ControlsTestPlugin::kInt, true}};
  // Without this, OnMouseOver does not reach the caption.
  ui->EnableMouseOver(true);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.param);
    ui->RemoveAllControls();
    auto* caption = AttachCaption(c.param, style);
    ui->Draw(true);
    const IColor before = ui->GetPixel(110, 25);

    ui->OnMouseOver(kX, kY, IMouseMod());
    EXPECT_EQ(caption->GetMouseIsOver(), c.hovers);
    EXPECT_EQ(ui->GetMouseCursor(), c.hovers ? ECursor::SIZENS : ECursor::ARROW);
    ui->Draw(true);
    EXPECT_EQ(ui->GetPixel(110, 25) == before, !c.hovers);

    // Leaving must restore the arrow cursor and the unhighlighted pixel in both cases.
    ui->OnMouseOut();
    EXPECT_FALSE(caption->GetMouseIsOver());
    EXPECT_EQ(ui->GetMouseCursor(), ECursor::ARROW);
    ui->Draw(true);
    EXPECT_EQ(ui->GetPixel(110, 25), before);
  }
}

TEST_F(CaptionTest, DoubleClickPromptsForTheParameterValue)
{
  auto* caption = AttachCaption(ControlsTestPlugin::kInt);
  ui->OnMouseDblClick(kX, kY, IMouseMod(true));
  ASSERT_TRUE(ui->IsTextEntryOpen());
  EXPECT_EQ(ui->GetTextEntryControl(), caption);
  // The Backspace presses empty the entry's existing text before the new value is typed.
  for (int i = 0; i < 8; ++i)
    ui->OnKeyDown(EKey::Backspace);
  ui->OnKeyDown(EKey::Text, "80");
  ui->OnKeyDown(EKey::Return);
  EXPECT_FALSE(ui->IsTextEntryOpen());
  EXPECT_EQ(Param(ControlsTestPlugin::kInt), 80.0);
}

TEST_F(CaptionTest, WithoutParameterADoubleClickEditsTheTextAndRunsTheActionTwice)
{
  struct Case
  {
    const char* initial;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{"", "hello", "hello"}, {"abc", "", "abc"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.initial);
    ui->RemoveAllControls();
    // Captured by reference, so the test can count how often the caption runs its action.
    int actions = 0;
    auto* caption = Attach(new ZCaptionControl(
        kRect, [&actions](IControl*) { ++actions; }, IText(), InvisibleStyle(), 0, ""));
    caption->SetText(c.initial);
    // Without a parameter, drag and Alt-click set nothing.
    ui->OnMouseDown(kX, kY, IMouseMod(true));
    ui->OnMouseDrag(kX, kY - 40, 0.f, -40.f, IMouseMod(true));
    ui->OnMouseUp(kX, kY - 40, IMouseMod(true));
    // The drag above leaves the counter and the plugin's changes untouched.
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(plug.changes.empty());

    ui->OnMouseDblClick(kX, kY, IMouseMod(true));
    ASSERT_TRUE(ui->IsTextEntryOpen());
    // With nothing typed, Return confirms the text the entry opened with, so "abc" stays.
    if (*c.typed)
      ui->OnKeyDown(EKey::Text, c.typed);
    ui->OnKeyDown(EKey::Return);
    EXPECT_STREQ(caption->GetStr(), c.shown);
    // One double-click plus Return runs the action exactly twice, and still records no parameter
    // change.
    EXPECT_EQ(actions, 2);
    EXPECT_TRUE(plug.changes.empty());
  }
}
