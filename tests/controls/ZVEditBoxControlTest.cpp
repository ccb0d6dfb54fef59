#include "ZVEditBoxControl.h"
#include "../support/GoldenImage.h"
#include "ControlsFixture.h"

using namespace iplug::igraphics;

namespace
{
class EditBoxTest : public ControlsFixture
{
protected:
  const IRECT kRect{100, 20, 200, 60};

  ZVEditBoxControl* AttachBox(int paramIdx)
  {
    auto* box = Attach(new ZVEditBoxControl(kRect, paramIdx, IText(), InvisibleStyle(), 0, ""));
    plug.OnUIOpen();
    return box;
  }

  void Type(const char* text)
  {
    if (*text)
      ui->OnKeyDown(EKey::Text, text);
    else
      ui->OnKeyDown(EKey::Backspace); // the entry opens with its text selected: this clears it
    ui->OnKeyDown(EKey::Return);
  }
};
} // namespace

TEST_F(EditBoxTest, DoubleClickEditsTheShownTextAndSendsItWithoutTouchingTheParameter)
{
  struct Case
  {
    const char* name;
    const char* typed; // nullptr: confirm the text the entry opened with
    std::string sent;
  };
  const Case cases[] = {
      {"unchanged", nullptr, std::string("56 ms\0", 6)},
      {"typed", "hello", std::string("hello\0", 6)},
      {"empty", "", std::string("\0", 1)},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ui->RemoveAllControls();
    plug.messages.clear();
    auto* box = AttachBox(ControlsTestPlugin::kInt);
    ui->Draw(true);
    EXPECT_STREQ(box->GetText(), "56 ms");

    // Not the framework's value prompt: a free entry over the whole box, holding the text shown.
    ui->OnMouseDblClick(150.f, 40.f, IMouseMod(true));
    ASSERT_TRUE(ui->IsTextEntryOpen());
    EXPECT_EQ(ui->GetTextEntryControl(), box);
    if (c.typed)
      Type(c.typed);
    else
      ui->OnKeyDown(EKey::Return);

    ASSERT_EQ(plug.messages.size(), 1u);
    EXPECT_EQ(plug.messages[0].tag, ZVEditBoxControl::kMsgTagEditBoxText);
    EXPECT_EQ(plug.messages[0].ctrlTag, ControlsTestPlugin::kInt);
    EXPECT_EQ(plug.messages[0].data, c.sent);
    EXPECT_STREQ(box->GetText(), c.sent.c_str());
    EXPECT_EQ(plug.GetParam(ControlsTestPlugin::kInt)->Value(), 56.0);
    EXPECT_TRUE(plug.changes.empty());
    EXPECT_TRUE(plug.HostEvents().empty());

    // A bound parameter rewrites the text at the next drawing pass.
    ui->Draw(true);
    EXPECT_STREQ(box->GetText(), "56 ms");
  }
}

TEST_F(EditBoxTest, WithoutParameterTheTypedTextStaysAndItsActionDoesNotRun)
{
  int actions = 0;
  auto* box = Attach(new ZVEditBoxControl(
      kRect, [&actions](IControl*) { ++actions; }, IText(), InvisibleStyle(), 0, ""));
  ui->OnMouseDblClick(150.f, 40.f, IMouseMod(true));
  Type("free text");
  ui->Draw(true);
  EXPECT_STREQ(box->GetText(), "free text");
  EXPECT_EQ(actions, 0);
  ASSERT_EQ(plug.messages.size(), 1u);
  EXPECT_EQ(plug.messages[0].ctrlTag, -1);
  EXPECT_EQ(plug.messages[0].data, std::string("free text\0", 10));
}

TEST_F(EditBoxTest, ClicksAndDragsChangeNothingAndOpenNoMenu)
{
  struct Case
  {
    const char* name;
    IMouseMod mod;
  };
  // On a caption these would open the value menu, the link menu, reset to the default, or drag.
  const Case cases[] = {
      {"left", IMouseMod(true)},
      {"right", IMouseMod(false, true)},
      {"alt", IMouseMod(true, false, false, false, true)},
  };
  plug.GetParam(ControlsTestPlugin::kEnum)->Set(2.0);
  auto* box = AttachBox(ControlsTestPlugin::kEnum);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ui->OnMouseDown(150.f, 40.f, c.mod);
    ui->OnMouseDrag(150.f, 0.f, 0.f, -40.f, c.mod);
    ui->OnMouseUp(150.f, 0.f, c.mod);
    EXPECT_FALSE(ui->IsPopupMenuOpen());
    EXPECT_FALSE(ui->IsTextEntryOpen());
  }
  EXPECT_EQ(plug.GetParam(ControlsTestPlugin::kEnum)->Value(), 2.0);
  EXPECT_TRUE(plug.HostEvents().empty());
  EXPECT_TRUE(plug.messages.empty());
  EXPECT_FALSE(box->linkMenuOpen || box->sendToGroup || box->sendToAll);
}

TEST_F(EditBoxTest, DrawsADarkRoundedBoxDimmedWhenDisabled)
{
  struct Case
  {
    bool disabled;
    IColor fill; // over the surface's black base
  };
  const Case cases[] = {{false, IColor(255, 60, 60, 60)}, {true, Over(IColor(63, 60, 60, 60), COLOR_BLACK)}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.disabled);
    ui->RemoveAllControls();
    ui->EnableMouseOver(false);
    auto* box = AttachBox(-1);
    box->SetDisabled(c.disabled);
    ui->Draw(true);
    EXPECT_TRUE(ColorNear(ui->GetPixel(105, 25), c.fill));
    EXPECT_TRUE(ColorNear(ui->GetPixel(199, 40), c.fill));
    // Corners rounded with radius 5: the corner pixels stay black, the edge midpoints are filled.
    EXPECT_EQ(ui->GetPixel(100, 20), COLOR_BLACK);
    EXPECT_EQ(ui->GetPixel(199, 59), COLOR_BLACK);
    EXPECT_TRUE(ColorNear(ui->GetPixel(150, 20), c.fill));
    EXPECT_EQ(ui->GetPixel(99, 40), COLOR_BLACK);
    // Drawing switches mouse-over tracking on.
    EXPECT_TRUE(ui->MouseOverEnabled());
  }
}

TEST_F(EditBoxTest, GoldenStates)
{
  // Bound to a parameter (its text and unit), a free text, the same disabled.
  NewSurface(330, 50);
  const IText text(16.f, IColor(255, 230, 230, 230));
  const IRECT rects[] = {IRECT(10, 10, 110, 40), IRECT(120, 10, 220, 40), IRECT(230, 10, 320, 40)};
  Attach(new ZVEditBoxControl(rects[0], ControlsTestPlugin::kInt, text, InvisibleStyle(), 0, ""));
  for (int i = 1; i < 3; ++i)
  {
    auto* box = Attach(new ZVEditBoxControl(rects[i], -1, text, InvisibleStyle(), 0, ""));
    box->SetText("Edit me");
    box->SetDisabled(i == 2);
  }
  plug.OnUIOpen();
  ui->Draw(true);
  EXPECT_TRUE(vctest::MatchesGolden(*ui, GoldenPath("edit-box-states.png")));
}
