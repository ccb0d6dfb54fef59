/*
 * Tests a control bound to an enumerated parameter that shows the current entry's name followed by
 * a space and the unit. A left click chooses a value from a menu of names, and a right-click
 * menu's single "Edit" item or a double click renames the current entry. The fixture attaches one
 * control, opens the UI, then drives the control with clicks at its centre, typed text and
 * host-style parameter changes. Results are read back from the parameter, from the count of host
 * changes and from the messages the test plugin records. A confirmed rename arrives as one message
 * carrying the whole names list.
 */
#include "ZVGroupControl.h"
#include "../support/GoldenImage.h"
#include "ControlsFixture.h"

#include <cmath>
#include <limits>

using namespace iplug::igraphics;

namespace
{
using Menu = std::vector<std::pair<std::string, bool>>;

class GroupTest : public ControlsFixture
{
protected:
  // Its centre, (150, 35), is the point every click helper and double click below aims at.
  const IRECT kRect{100, 20, 200, 50};

  // Several tests set the parameter before attaching; OnUIOpen runs after Attach so that value
  // reaches the new control.
  ZVGroupControl* AttachGroup(int paramIdx)
  {
    auto* group = Attach(new ZVGroupControl(kRect, paramIdx, IText(), InvisibleStyle(), 0));
    plug.OnUIOpen();
    return group;
  }

  // IMouseMod's first two flags are the left and right buttons.
  void LeftClick() { Click(150.f, 35.f, IMouseMod(true)); }
  void RightClick() { Click(150.f, 35.f, IMouseMod(false, true)); }
  /** As a host does: the parameter changes, and the editor's controls hear of it. */
  void SetParam(int idx, double value)
  {
    // Setting the parameter alone would not reach the control, so the value is also sent as a host
    // would, unnormalized (hence false).
    plug.GetParam(idx)->Set(value);
    plug.SendParameterValueFromAPI(idx, value, false);
  }
  double Param(int idx) const { return plug.GetParam(idx)->Value(); }

  /** The text shown after a drawing pass. */
  std::string Shown(const ZVGroupControl& group)
  {
    // Drawing comes first because drawing is what fills an unnamed entry's name from the parameter
    // text.
    ui->Draw(true);
    return group.GetText();
  }

  /** Whether the open menu's only item is "Edit", and whether it can be chosen. */
  bool EditEnabled() const
  {
    const IPopupMenu* menu = ui->GetOpenPopupMenu();
    // A menu of the wrong shape is recorded as a failure, while the return reports only whether
    // the item is enabled, so a missing menu yields false.
    EXPECT_TRUE(menu && menu->NItems() == 1 && std::string(menu->GetItem(0)->GetText()) == "Edit");
    return menu && menu->NItems() == 1 && menu->GetItem(0)->GetEnabled();
  }

  void Type(const char* text)
  {
    // Text then Return confirms the entry; Escape would cancel it instead.
    ui->OnKeyDown(EKey::Text, text);
    ui->OnKeyDown(EKey::Return);
  }

  static const ZVGroupControl::EntryNames& SentNames(const ControlsTestPlugin::Message& m)
  {
    // The address is the control's own names array, as one test checks against GetEntryNames, so
    // this reads the control's current list.
    return *static_cast<const ZVGroupControl::EntryNames*>(m.address);
  }
};
} // namespace

TEST_F(GroupTest, NamesMenuListsTheParameterTextsAndChoosingOneSetsAndSendsIt)
{
  auto* group = AttachGroup(ControlsTestPlugin::kEnum);
  EXPECT_EQ(Shown(*group), "Two ");

  LeftClick();
  // Items are (text, checked); only the current value 1, "Two", is checked.
  EXPECT_EQ(OpenMenu(), (Menu{{"One", false}, {"Two", true}, {"Three", false}}));
  EXPECT_FALSE(group->linkMenuOpen);
  // Index 2 is "Three": the parameter becomes 2 and the host hears one change, while no names
  // message is sent because nothing was renamed.
  ChooseMenuItem(2);
  EXPECT_EQ(Param(ControlsTestPlugin::kEnum), 2.0);
  EXPECT_EQ(HostParamChanges(ControlsTestPlugin::kEnum), 1);
  EXPECT_EQ(plug.changes, std::vector<int>{ControlsTestPlugin::kEnum});
  EXPECT_EQ(Shown(*group), "Three ");
  EXPECT_TRUE(plug.messages.empty());
}

TEST_F(GroupTest, EditCannotBeChosenAtTheFirstEntry)
{
  struct Case
  {
    double value;
    bool enabled;
  };
  // Value 0 is the first entry, where Edit is disabled; values 1 and 2 enable it.
  const Case cases[] = {{0, false}, {1, true}, {2, true}};
  auto* group = AttachGroup(ControlsTestPlugin::kEnum);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.value);
    SetParam(ControlsTestPlugin::kEnum, c.value);
    RightClick();
    EXPECT_TRUE(group->linkMenuOpen);
    EXPECT_EQ(EditEnabled(), c.enabled);
    // A click on a disabled item leaves the menu open.
    const IRECT item = ui->GetPopupMenuItemRect(0);
    Click(item.MW(), item.MH(), IMouseMod(true));
    EXPECT_EQ(ui->IsTextEntryOpen(), c.enabled);
    // Close whatever the click left open so the next case starts with neither a menu nor a text
    // entry.
    if (ui->IsPopupMenuOpen())
      DismissMenu();
    if (ui->IsTextEntryOpen())
      ui->OnKeyDown(EKey::Escape);
  }
  EXPECT_TRUE(plug.messages.empty());
}

TEST_F(GroupTest, EditNamesTheCurrentEntryAndSendsTheWholeList)
{
  // Set before attaching, so entry 2 is current when Edit is chosen.
  SetParam(ControlsTestPlugin::kEnum, 2.0);
  auto* group = AttachGroup(ControlsTestPlugin::kEnum);
  RightClick();
  ChooseMenuItem(0);
  ASSERT_TRUE(ui->IsTextEntryOpen());
  EXPECT_EQ(ui->GetTextEntryControl(), group);
  Type("Mine");

  ASSERT_EQ(plug.messages.size(), 1u);
  const auto& m = plug.messages[0];
  EXPECT_EQ(m.tag, ZVGroupControl::kMsgTagEntryNames);
  EXPECT_EQ(m.ctrlTag, ControlsTestPlugin::kEnum);
  EXPECT_EQ(m.data.size(), sizeof(ZVGroupControl::EntryNames));
  EXPECT_EQ(m.address, &group->GetEntryNames());
  EXPECT_EQ(SentNames(m)[2], "Mine");
  // Entry 0 was never named, so its slot in the sent list is still empty.
  EXPECT_EQ(SentNames(m)[0], "");

  EXPECT_STREQ(group->GetText(), "Mine");
  EXPECT_EQ(Shown(*group), "Mine ");
  // Renaming touches neither the parameter nor the host.
  EXPECT_EQ(Param(ControlsTestPlugin::kEnum), 2.0);
  EXPECT_TRUE(plug.HostEvents().empty());
  LeftClick();
  // The names menu now uses the new name for entry 2 and keeps it checked.
  EXPECT_EQ(OpenMenu(), (Menu{{"One", false}, {"Two", false}, {"Mine", true}}));
}

TEST_F(GroupTest, EditOffersTheEntryNameOrTheParameterText)
{
  SetParam(ControlsTestPlugin::kEnum, 1.0);
  auto* group = AttachGroup(ControlsTestPlugin::kEnum);
  struct Case
  {
    const char* name;
    std::string offered;
  };
  // Confirming at once sends the offered text back as the name.
  const Case cases[] = {{"", "Two"}, {"Solo", "Solo"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    plug.messages.clear();
    group->SetEntryName(1, c.name);
    RightClick();
    ChooseMenuItem(0);
    // Return at once confirms the offered text unchanged.
    ui->OnKeyDown(EKey::Return);
    ASSERT_EQ(plug.messages.size(), 1u);
    EXPECT_EQ(SentNames(plug.messages[0])[1], c.offered);
  }
}

TEST_F(GroupTest, DismissingEitherMenuResendsTheValueAndShowsTheEntryName)
{
  SetParam(ControlsTestPlugin::kEnum, 1.0);
  auto* group = AttachGroup(ControlsTestPlugin::kEnum);
  group->SetEntryName(1, "Named");
  // A different text makes visible that each dismissal puts the entry name back.
  group->SetText("something else");
  struct Case
  {
    const char* name;
    bool left;
  };
  const Case cases[] = {{"names menu", true}, {"edit menu", false}};
  int sent = 0;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    c.left ? LeftClick() : RightClick();
    DismissMenu();
    EXPECT_EQ(Param(ControlsTestPlugin::kEnum), 1.0);
    // Each dismissal sends the unchanged value once more, so the count grows by one per case.
    EXPECT_EQ(HostParamChanges(ControlsTestPlugin::kEnum), ++sent);
    EXPECT_STREQ(group->GetText(), "Named");
    EXPECT_FALSE(group->linkMenuOpen);
    group->SetText("something else");
  }
  EXPECT_TRUE(plug.messages.empty());
}

TEST_F(GroupTest, DrawingGivesAnUnnamedEntryTheParameterTextAsItsName)
{
  auto* group = AttachGroup(ControlsTestPlugin::kEnum);
  EXPECT_STREQ(group->GetEntryName(1), "");
  EXPECT_EQ(Shown(*group), "Two ");
  EXPECT_STREQ(group->GetEntryName(1), "Two");
  EXPECT_STREQ(group->GetEntryName(0), "");
}

TEST_F(GroupTest, DoubleClickEditsTheNameWithoutTheAppendedSpaceAndUnit)
{
  // The displayed text is the name plus " " and the unit; an unchanged confirmation keeps the name as it was.
  auto* group = AttachGroup(ControlsTestPlugin::kEnum);
  EXPECT_EQ(Shown(*group), "Two ");
  ui->OnMouseDblClick(150.f, 35.f, IMouseMod(true));
  ASSERT_TRUE(ui->IsTextEntryOpen());
  ui->OnKeyDown(EKey::Return);
  EXPECT_STREQ(group->GetEntryName(1), "Two");
  EXPECT_EQ(Shown(*group), "Two ");

  ui->OnMouseDblClick(150.f, 35.f, IMouseMod(true));
  Type("Lead");
  EXPECT_STREQ(group->GetEntryName(1), "Lead");
  EXPECT_EQ(Shown(*group), "Lead ");
  EXPECT_EQ(plug.messages.size(), 2u);
}

TEST_F(GroupTest, ValuesWithoutAnEntryShowTheParameterTextAndNameNothing)
{
  struct Case
  {
    const char* name;
    double value;
    std::string shown;
    int checked; // the names menu's checked item, -1 none
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // "Slot" has twelve entries: values 9 to 11 lie past the nine names. Other values show as the parameter
  // shows them.
  const Case cases[] = {
      {"past the names", 10.0, "Slot 11 ", 10},
      {"negative", -1.0, "-1 ", -1},
      {"nan", nan, "nan ", -1},
      {"infinite", inf, "inf ", -1},
      {"huge", 1e12, "1000000000000 ", -1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ui->RemoveAllControls();
    plug.messages.clear();
    auto* group = AttachGroup(ControlsTestPlugin::kSlot);
    group->SetEntryName(0, "First");
    SetParam(ControlsTestPlugin::kSlot, c.value);
    // No case names an entry, not even 10, which lies past the nine names.
    EXPECT_EQ(group->CurrentEntry(), -1);
    EXPECT_EQ(Shown(*group), c.shown);

    // Twelve items: names for the first nine, the parameter's texts after them.
    LeftClick();
    const Menu menu = OpenMenu();
    ASSERT_EQ(menu.size(), 12u);
    EXPECT_EQ(menu[0].first, "First");
    EXPECT_EQ(menu[11].first, "Slot 12");
    // Only value 10 checks an item; the other values check none.
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(menu[static_cast<size_t>(i)].second, i == c.checked) << i;
    // Closing a menu sends the control's value, which holds the parameter's value in range.
    DismissMenu();
    // Restores the case's own value before the next step, since the dismissal moved the parameter
    // back into range.
    SetParam(ControlsTestPlugin::kSlot, c.value);

    RightClick();
    EXPECT_FALSE(EditEnabled());
    DismissMenu();
    SetParam(ControlsTestPlugin::kSlot, c.value);

    // A confirmed text shows and is sent, but names no entry.
    ui->OnMouseDblClick(150.f, 35.f, IMouseMod(true));
    Type("Stray");
    EXPECT_STREQ(group->GetText(), "Stray");
    ASSERT_EQ(plug.messages.size(), 1u);
    // Only entry 0 keeps its name; the stray text was stored nowhere in the list.
    for (int i = 0; i < ZVGroupControl::kNumEntries; ++i)
      EXPECT_STREQ(group->GetEntryName(i), i == 0 ? "First" : "") << i;
  }
}

TEST_F(GroupTest, ChoosingAnEntryPastTheNamesSetsItAndShowsItsText)
{
  NewSurface(300, 400); // room for the twelve items
  auto* group = AttachGroup(ControlsTestPlugin::kSlot);
  LeftClick();
  // Index 10 is value 10, past the names, so the shown text comes from the parameter.
  ChooseMenuItem(10);
  EXPECT_EQ(Param(ControlsTestPlugin::kSlot), 10.0);
  EXPECT_EQ(Shown(*group), "Slot 11 ");
}

TEST_F(GroupTest, WithoutParameterItIsAnEditBoxWhoseEditsNameNothing)
{
  // -1 binds no parameter: a left click opens no menu and Edit stays disabled.
  auto* group = AttachGroup(-1);
  LeftClick();
  EXPECT_FALSE(ui->IsPopupMenuOpen());
  RightClick();
  EXPECT_FALSE(EditEnabled());
  DismissMenu();
  ui->OnMouseDblClick(150.f, 35.f, IMouseMod(true));
  Type("Loose");
  EXPECT_EQ(Shown(*group), "Loose");
  ASSERT_EQ(plug.messages.size(), 1u);
  // A confirmed edit is still sent, tagged -1.
  EXPECT_EQ(plug.messages[0].ctrlTag, -1);
  for (int i = 0; i < ZVGroupControl::kNumEntries; ++i)
    EXPECT_STREQ(group->GetEntryName(i), "") << i;
}

TEST_F(GroupTest, EntryNamesOutsideTheListAreIgnored)
{
  auto* group = AttachGroup(ControlsTestPlugin::kSlot);
  // Indices -1 and 9 fall outside 0..8, and a null name is ignored like them, so entry 8 stays
  // empty.
  group->SetEntryName(-1, "x");
  group->SetEntryName(9, "x");
  group->SetEntryName(8, nullptr);
  group->SetEntryName(3, "Four");
  EXPECT_STREQ(group->GetEntryName(9), "");
  EXPECT_STREQ(group->GetEntryName(-1), "");
  EXPECT_STREQ(group->GetEntryName(3), "Four");
  for (int i : {0, 1, 2, 4, 5, 6, 7, 8})
    EXPECT_STREQ(group->GetEntryName(i), "") << i;
}

TEST_F(GroupTest, GoldenStates)
{
  // A named entry and an unnamed one; then the names menu open over a third group.
  NewSurface(330, 140);
  const IText text(16.f, IColor(255, 230, 230, 230));
  auto* named = Attach(
      new ZVGroupControl(IRECT(10, 10, 110, 40), ControlsTestPlugin::kSlot, text, InvisibleStyle(), 0));
  named->SetEntryName(0, "Intro");
  named->SetEntryName(2, "Chorus");
  Attach(new ZVGroupControl(IRECT(120, 10, 220, 40), ControlsTestPlugin::kEnum, text, InvisibleStyle(), 0));
  auto* open = Attach(
      new ZVGroupControl(IRECT(230, 10, 320, 40), ControlsTestPlugin::kEnum, text, InvisibleStyle(), 0));
  open->SetEntryName(2, "Mine");
  plug.OnUIOpen();
  ui->Draw(true);
  // A left click at the third group's centre opens its names menu before the second drawing.
  Click(275.f, 25.f, IMouseMod(true));
  ui->Draw(true);
  EXPECT_TRUE(vctest::MatchesGolden(*ui, GoldenPath("group-states.png")));
}
