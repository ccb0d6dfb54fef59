// The link menu and dot as the knob and the toggle carry them; what else each does is in its own tests.
#include "ControlsFixture.h"
#include "ZKnobControl.h"
#include "ZToggleControl.h"

using namespace iplug::igraphics;

namespace
{
const IColor kGroupDot(255, 255, 205, 67);
const IColor kAllDot(255, 67, 205, 255);

// Fractional edges, so the dot's centre must be truncated: the knob's ((L + R) / 2, B - 7) = (80.9, 113.8)
// gives (80, 113); the toggle's (R - 7, B - 7) = (103.6, 53.9) gives (103, 53).
struct KnobCase
{
  using Control = ZKnobControl;
  using Plain = IVKnobControl;
  static constexpr IRECT kRect{40.6f, 20.f, 121.2f, 120.8f};
  static constexpr int kDotX = 80;
  static constexpr int kDotY = 113;
  template <class T>
  static T* Make(int paramIdx)
  {
    return new T(kRect, paramIdx, "Label", DEFAULT_STYLE, true);
  }
  /** The user's way to the framework's value prompt: a click on the value band under the knob. */
  static void OpenValuePrompt(IGraphics& ui, Control&)
  {
    ui.OnMouseDown(80.f, 116.f, IMouseMod(true));
    ui.OnMouseUp(80.f, 116.f, IMouseMod(true));
  }
};

struct ToggleCase
{
  using Control = ZToggleControl;
  using Plain = IVToggleControl;
  static constexpr IRECT kRect{30.4f, 20.f, 110.6f, 60.9f};
  static constexpr int kDotX = 103;
  static constexpr int kDotY = 53;
  template <class T>
  static T* Make(int paramIdx)
  {
    return new T(kRect, paramIdx, "Label", DEFAULT_STYLE, "off", "on");
  }
  /** The toggle opens no prompt of its own; its owner may. */
  static void OpenValuePrompt(IGraphics&, Control& toggle) { toggle.PromptUserInput(0); }
};

template <class Case>
class LinkedControlTest : public ControlsFixture
{
protected:
  using Control = typename Case::Control;

  Control* AttachControl(int paramIdx = ControlsTestPlugin::kPercent)
  {
    auto* control = Attach(Case::template Make<Control>(paramIdx));
    plug.OnUIOpen();
    return control;
  }

  // A point inside both controls' widgets.
  void RightClick() { Click(70.f, 45.f, IMouseMod(false, true)); }
  double Mix() const { return plug.GetParam(ControlsTestPlugin::kPercent)->Value(); }
};

using Cases = ::testing::Types<KnobCase, ToggleCase>;
TYPED_TEST_SUITE(LinkedControlTest, Cases);
} // namespace

TYPED_TEST(LinkedControlTest, RightClickOpensOnlyTheLinkMenuAndDismissingItChangesNothing)
{
  auto* control = this->AttachControl();
  this->ui->Draw(true);
  const auto before = this->Frame();

  this->RightClick();
  EXPECT_EQ(this->OpenMenu(),
            (std::vector<std::pair<std::string, bool>>{{"Send to group", false}, {"Send to all", false}}));
  EXPECT_TRUE(control->linkMenuOpen);
  // The menu's rectangle has its bottom-left corner at the mouse point; menus open below that corner.
  EXPECT_NEAR(this->ui->GetPopupMenuItemRect(0).L, 70.f, 2.f);
  EXPECT_NEAR(this->ui->GetPopupMenuItemRect(0).T, 45.f, 2.f);
  // The control's own press (drag gesture, hidden cursor, switching, click highlight) never started.
  EXPECT_FALSE(this->ui->IsCursorHidden());
  EXPECT_FALSE(control->IsAnimating());
  EXPECT_EQ(this->Mix(), 30.0);

  this->DismissMenu();
  EXPECT_FALSE(control->linkMenuOpen);
  EXPECT_FALSE(control->sendToGroup || control->sendToAll);
  EXPECT_TRUE(this->plug.messages.empty());
  EXPECT_TRUE(this->plug.HostEvents().empty());
  this->ui->Draw(true);
  EXPECT_TRUE(this->ChangedArea(before).Empty());
}

TYPED_TEST(LinkedControlTest, WithoutFlagsItDrawsExactlyAsTheFrameworkControl)
{
  this->Attach(TypeParam::template Make<typename TypeParam::Plain>(ControlsTestPlugin::kPercent));
  this->plug.OnUIOpen();
  this->ui->Draw(true);
  const auto plain = this->Frame();

  this->ui->RemoveAllControls();
  this->AttachControl();
  this->ui->Draw(true);
  EXPECT_TRUE(this->ChangedArea(plain).Empty());
}

TYPED_TEST(LinkedControlTest, EachLinkChoiceSendsTheParameterIndexAndLightsTheDot)
{
  struct Choice
  {
    int item;
    int tag;
    IColor dot;
  };
  const Choice choices[] = {{0, 0, kGroupDot}, {1, 1, kAllDot}};
  for (const Choice& c : choices)
  {
    SCOPED_TRACE(c.item);
    this->ui->RemoveAllControls();
    this->plug.messages.clear();
    auto* control = this->AttachControl();
    this->ui->Draw(true);
    const auto before = this->Frame();

    this->RightClick();
    this->ChooseMenuItem(c.item);
    ASSERT_EQ(this->plug.messages.size(), 1u);
    EXPECT_EQ(this->plug.messages[0].tag, c.tag);
    EXPECT_EQ(this->plug.messages[0].ctrlTag, ControlsTestPlugin::kPercent);
    EXPECT_EQ(this->plug.messages[0].data, std::string(1, '\1'));
    EXPECT_FALSE(control->linkMenuOpen);
    EXPECT_TRUE(this->plug.HostEvents().empty());
    EXPECT_EQ(this->Mix(), 30.0);

    this->ui->Draw(true);
    EXPECT_EQ(this->ChangedArea(before), this->DotArea(TypeParam::kDotX, TypeParam::kDotY));
    EXPECT_TRUE(ColorNear(this->ui->GetPixel(TypeParam::kDotX, TypeParam::kDotY), c.dot));
  }
}

TYPED_TEST(LinkedControlTest, ValuePromptMenuSetsTheChosenEntryOnceAndKeepsTheLinkFlags)
{
  auto* control = this->AttachControl(ControlsTestPlugin::kEnum);
  control->sendToGroup = true;
  TypeParam::OpenValuePrompt(*this->ui, *control);
  EXPECT_FALSE(control->linkMenuOpen);
  EXPECT_EQ(this->OpenMenu(),
            (std::vector<std::pair<std::string, bool>>{{"One", false}, {"Two", true}, {"Three", false}}));
  this->ChooseMenuItem(2);
  EXPECT_EQ(this->plug.GetParam(ControlsTestPlugin::kEnum)->Value(), 2.0);
  EXPECT_EQ(this->plug.changes, std::vector<int>{ControlsTestPlugin::kEnum});
  EXPECT_EQ(this->HostParamChanges(ControlsTestPlugin::kEnum), 1);
  EXPECT_TRUE(this->plug.messages.empty());
  EXPECT_TRUE(control->sendToGroup);
  EXPECT_FALSE(control->sendToAll);
  EXPECT_FALSE(control->linkMenuOpen);
}
