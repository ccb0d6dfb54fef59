/*
 * Tests how the headless surface routes mouse, key, text-entry, popup-menu, file-prompt and
 * message-box input to controls and on to the plug-in. Each test builds a Surface, which is a
 * ProbePlugin with a headless surface set as its UI. It attaches controls, feeds synthetic events
 * and checks what the controls, the parameters and the recorded host events received.
 * RecordingControl logs each callback as a string, so whole event sequences can be compared as
 * vectors. Tests with parameter-bound knobs call OnUIOpen first, so the controls take the
 * parameters' current values before any input.
 */
#include "GraphicsFixture.h"

#include <cmath>

using namespace gfxtest;

namespace
{

/** Records the menu selections and text entries that come back to it. */
class RecordingControl : public IControl
{
public:
  // A paramIdx of -1 leaves the control unbound; the last SetDirty test relies on such a control
  // still running its action.
  explicit RecordingControl(const IRECT& r, int paramIdx = -1) : IControl(r, paramIdx) {}
  void Draw(IGraphics& g) override { g.FillRect(COLOR_GRAY, mRECT); }
  void OnMouseDown(float x, float y, const IMouseMod& mod) override
  {
    // The base handler runs before the log entry, so whatever IControl does on a press is kept;
    // mod.R separates right presses from left ones.
    IControl::OnMouseDown(x, y, mod);
    events.push_back(mod.R ? "right-down" : "down");
  }
  void OnMouseUp(float, float, const IMouseMod&) override { events.push_back("up"); }
  void OnMouseDrag(float, float, float dX, float dY, const IMouseMod&) override
  {
    // The deltas are truncated to int, so a drag of -40 px horizontally logs as "drag -40,0".
    events.push_back("drag " + std::to_string(int(dX)) + "," + std::to_string(int(dY)));
  }
  void OnMouseDblClick(float, float, const IMouseMod&) override { events.push_back("double"); }
  void OnMouseOver(float, float, const IMouseMod&) override { events.push_back("over"); }
  void OnMouseOut() override { events.push_back("out"); }
  void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override
  {
    // A null menu means the menu was dismissed, recorded as -100 so it cannot be confused with any
    // real item index.
    selections.push_back(menu ? menu->GetChosenItemIdx() : -100);
    selectionValIdx = valIdx;
  }
  void OnTextEntryCompletion(const char* str, int valIdx) override
  {
    entries.push_back(str);
    entryValIdx = valIdx;
  }

  std::vector<std::string> events;
  std::vector<int> selections;
  std::vector<std::string> entries;
  // Starting at -2 lets a test tell that the callback ran and passed -1, rather than never
  // running.
  int selectionValIdx = -2;
  int entryValIdx = -2;
};

// The first flag is the left button and the second the right button, so kRight is a right-only
// press.
const IMouseMod kLeft(true);
const IMouseMod kRight(false, true);

} // namespace

TEST(IGraphicsInput, TopmostVisibleControlTakesTheMouseAndKeepsItWhileDragging)
{
  Surface s;
  auto* below =
      static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(0, 0, 100, 100))));
  auto* above =
      static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(50, 0, 150, 100))));
  // The point (60, 10) lies inside both controls; the one attached later wins because it is
  // topmost.
  s.g->OnMouseDown(60, 10, kLeft);
  s.g->OnMouseDrag(20, 10, -40, 0, kLeft); // leaves the control: still captured
  s.g->OnMouseUp(20, 10, kLeft);
  EXPECT_EQ(above->events, (std::vector<std::string>{"down", "drag -40,0", "up"}));
  EXPECT_TRUE(below->events.empty());

  // Hiding the upper control exposes the lower one at the same point, and disabling that one
  // leaves nothing to hit; (170, 10) lies outside both.
  above->Hide(true);
  s.g->OnMouseDown(60, 10, kRight);
  EXPECT_EQ(below->events, (std::vector<std::string>{"right-down"}));
  below->SetDisabled(true);
  EXPECT_EQ(s.g->GetMouseControl(60, 10), nullptr);
  EXPECT_EQ(s.g->GetMouseControl(170, 10), nullptr);
}

TEST(IGraphicsInput, DoubleClickArrivesAsSuchUnlessTheControlWantsASecondClick)
{
  Surface s;
  auto* c = static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(0, 0, 100, 100))));
  // The first double-click arrives as "double"; after SetMouseDblAsSingleClick the same event is
  // delivered as a plain "down".
  s.g->OnMouseDblClick(10, 10, kLeft);
  c->SetMouseDblAsSingleClick(true);
  s.g->OnMouseDblClick(10, 10, kLeft);
  EXPECT_EQ(c->events, (std::vector<std::string>{"double", "down"}));
}

TEST(IGraphicsInput, MouseOverIsTrackedOnlyOnceEnabledAndTooltipsEnableIt)
{
  Surface s;
  auto* a = static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(0, 0, 100, 100))));
  auto* b = static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(100, 0, 200, 100))));
  // Mouse-over tracking is off by default, so this event reaches no control until tooltips switch
  // it on.
  s.g->OnMouseOver(10, 10, IMouseMod());
  EXPECT_TRUE(a->events.empty());
  s.g->EnableTooltips(true);
  EXPECT_TRUE(s.g->MouseOverEnabled());
  s.g->OnMouseOver(10, 10, IMouseMod());
  s.g->OnMouseOver(110, 10, IMouseMod());
  s.g->OnMouseOut();
  EXPECT_EQ(a->events, (std::vector<std::string>{"over", "out"}));
  EXPECT_EQ(b->events, (std::vector<std::string>{"over", "out"}));
}

TEST(IGraphicsInput, KnobDragFollowsDirectionAndGearingAndReachesThePlugin)
{
  struct Case
  {
    IMouseMod mod;
    float dY;
    double expectedChange;
  };
  // Moving up by the knob's height adds 1 / gearing; Shift or Ctrl make it ten times finer.
  const Case cases[] = {{IMouseMod(true), -100.f, 0.25},
                        {IMouseMod(true, false, true), -100.f, 0.025},
                        {IMouseMod(true, false, false, true), -100.f, 0.025},
                        {IMouseMod(true), 50.f, -0.125},
                        {IMouseMod(true), -1000.f, 1.0}};
  // With a 100 px knob and gearing 4, moving up 100 px adds 100 / 100 / 4 = 0.25, and 50 px down
  // removes 0.125. Moving up 1000 px would add 2.5, which is clamped from 0.3 to 1.0.
  for (const Case& c : cases)
  {
    Surface s(200, 200);
    auto* knob = static_cast<IVKnobControl*>(s.g->AttachControl(new IVKnobControl(
        IRECT(0, 0, 100, 100), kMix, "Mix", DEFAULT_STYLE, true, false, EDirection::Vertical, 4.0)));
    s.plug.OnUIOpen();
    const double start = knob->GetValue();
    EXPECT_NEAR(start, 0.3, 1e-12);
    // The cursor stays hidden only while the button is held, as the checks either side of the
    // release show.
    s.g->OnMouseDown(50, 50, c.mod);
    EXPECT_TRUE(s.g->IsCursorHidden());
    s.g->OnMouseDrag(50, 50 + c.dY, 0, c.dY, c.mod);
    s.g->OnMouseUp(50, 50 + c.dY, c.mod);
    EXPECT_FALSE(s.g->IsCursorHidden());
    const double expected = std::clamp(start + c.expectedChange, 0., 1.);
    EXPECT_NEAR(knob->GetValue(), expected, 1e-9);
    EXPECT_NEAR(s.plug.GetParam(kMix)->GetNormalized(), expected, 1e-9);
    ASSERT_FALSE(s.plug.changes.empty());
    EXPECT_EQ(s.plug.changes.back(), kMix);
    const auto& events = s.plug.HostEvents();
    // The host must see a begin gesture first and an end gesture last, with at least one value
    // change in between.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().mKind, IPlugTest::HostEvent::kBeginGesture);
    EXPECT_EQ(events.back().mKind, IPlugTest::HostEvent::kEndGesture);
  }
}

TEST(IGraphicsInput, SmallDragsOnASteppedParameterAddUp)
{
  Surface s(200, 200);
  auto* knob = static_cast<IVKnobControl*>(
      s.g->AttachControl(new IVKnobControl(IRECT(0, 0, 100, 100), kTime, "Time", DEFAULT_STYLE, true)));
  s.plug.OnUIOpen();
  s.g->OnMouseDown(50, 50, kLeft);
  // Each 1 px step adds 1 / 100 / 4 = 0.0025. The check below proves that forty of them add up to
  // 0.1 and are not lost to the integer parameter's steps.
  for (int i = 0; i < 40; ++i)
    s.g->OnMouseDrag(50, 50 - i, 0, -1, kLeft);
  s.g->OnMouseUp(50, 10, kLeft);
  // 40 px up over a 100 px knob at gearing 4: +0.1 of 1..100.
  EXPECT_NEAR(knob->GetValue(), 19.0 / 99.0 + 0.1, 1e-9);
  // The plug-in gets 1 + (19/99 + 0.1) * 99 = 29.9, rounded to 30.
  EXPECT_EQ(s.plug.GetParam(kTime)->Value(), std::round(1 + (19.0 / 99.0 + 0.1) * 99));
}

TEST(IGraphicsInput, DoubleClickOnAKnobResetsItToTheDefault)
{
  Surface s(200, 200);
  auto* knob = static_cast<IVKnobControl*>(
      s.g->AttachControl(new IVKnobControl(IRECT(0, 0, 100, 100), kTime, "Time", DEFAULT_STYLE, true)));
  // The parameter is moved away from its default of 20, so the double-click reset below can be
  // seen.
  s.plug.GetParam(kTime)->Set(80);
  s.plug.OnUIOpen();
  s.g->OnMouseDblClick(50, 50, kLeft);
  EXPECT_EQ(s.plug.GetParam(kTime)->Value(), 20.);
  EXPECT_NEAR(knob->GetValue(), 19.0 / 99.0, 1e-12);
}

TEST(IGraphicsInput, TypedValueEntryWritesTheParameterOrChangesNothing)
{
  struct Case
  {
    const char* typed;
    EKey finish;
    double expected;
  };
  // "42.6 ms" rounds to 43, "500" is clamped to the maximum 100, and "abc", an empty entry or
  // Escape all leave the default 20.
  const Case cases[] = {{"42", EKey::Return, 42.},   {"42.6 ms", EKey::Return, 43.},
                        {"500", EKey::Return, 100.}, {"abc", EKey::Return, 20.},
                        {"42", EKey::Escape, 20.},   {"", EKey::Return, 20.}};
  for (const Case& c : cases)
  {
    Surface s(200, 200);
    auto* knob = static_cast<IVKnobControl*>(
        s.g->AttachControl(new IVKnobControl(IRECT(0, 0, 100, 100), kTime, "Time", DEFAULT_STYLE, true)));
    s.plug.OnUIOpen();
    // A click on the value area opens text entry on the knob instead of starting a drag.
    const IRECT value = knob->GetValueBounds();
    ASSERT_FALSE(value.Empty());
    s.g->OnMouseDown(value.MW(), value.MH(), kLeft);
    ASSERT_TRUE(s.g->IsTextEntryOpen());
    EXPECT_EQ(s.g->GetTextEntryControl(), knob);
    for (int i = 0; i < 2; ++i) // clear the prefilled "20"
      s.g->OnKeyDown(EKey::Backspace);
    s.g->OnKeyDown(EKey::Text, c.typed);
    s.g->OnKeyDown(c.finish);
    EXPECT_FALSE(s.g->IsTextEntryOpen());
    EXPECT_EQ(s.plug.GetParam(kTime)->Value(), c.expected) << c.typed;
  }
}

TEST(IGraphicsInput, ClickOutsideATextEntryCancelsIt)
{
  Surface s;
  auto* c = static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(0, 0, 100, 50))));
  s.g->CreateTextEntry(*c, IText(), c->GetRECT(), "start", -1);
  s.g->OnKeyDown(EKey::Text, "ed");
  // Clicking outside the entry closes it without calling the completion, so the typed text is
  // discarded.
  s.g->OnMouseDown(150, 80, kLeft);
  EXPECT_FALSE(s.g->IsTextEntryOpen());
  EXPECT_TRUE(c->entries.empty());
  struct Case
  {
    std::vector<std::pair<EKey, const char*>> keys;
    const char* result;
  };
  // The prefilled text starts selected: typing replaces it, moving the caret keeps it.
  const Case cases[] = {{{{EKey::Text, "new"}}, "new"},
                        {{{EKey::End, ""}, {EKey::Text, "ed\x01"}}, "started"},
                        {{{EKey::Right, ""}, {EKey::Backspace, ""}, {EKey::Delete, ""}}, "sta"},
                        {{{EKey::Backspace, ""}, {EKey::Text, "x"}}, "x"},
                        {{}, "start"}};
  for (const Case& k : cases)
  {
    s.g->CreateTextEntry(*c, IText(), c->GetRECT(), "start", -1);
    for (const auto& [key, text] : k.keys)
      s.g->OnKeyDown(key, text);
    s.g->OnKeyDown(EKey::Return);
    EXPECT_EQ(c->entries.back(), k.result);
    // The value index given to CreateTextEntry, -1 here, is passed back unchanged with the
    // completion.
    EXPECT_EQ(c->entryValIdx, -1);
  }
}

TEST(IGraphicsInput, PopupMenuIsChosenByMouseOrKeysAndDismissedOutside)
{
  Surface s(200, 200);
  auto* c = static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(10, 10, 60, 30))));
  IPopupMenu menu;
  menu.AddItem("Send to group");
  menu.AddItem("Disabled", IPopupMenu::Item::kDisabled);
  menu.AddItem("Send to all", IPopupMenu::Item::kChecked);

  // A value index of -1 opens the menu with no item chosen in advance.
  s.g->CreatePopupMenu(*c, menu, c->GetRECT(), -1);
  ASSERT_TRUE(s.g->IsPopupMenuOpen());
  const IRECT item0 = s.g->GetPopupMenuItemRect(0);
  EXPECT_EQ(item0.L, 10.f); // top-left at the bounds' bottom-left
  EXPECT_EQ(item0.T, 30.f);
  const IRECT disabled = s.g->GetPopupMenuItemRect(1);
  // Clicking a disabled item neither chooses it nor closes the menu.
  s.g->OnMouseDown(disabled.MW(), disabled.MH(), kLeft); // ignored, stays open
  EXPECT_TRUE(s.g->IsPopupMenuOpen());
  const IRECT item2 = s.g->GetPopupMenuItemRect(2);
  s.g->OnMouseDown(item2.MW(), item2.MH(), kLeft);
  EXPECT_FALSE(s.g->IsPopupMenuOpen());

  // Two Down presses from this opening state land on item 2, because the disabled item 1 is
  // skipped; Return then chooses it.
  s.g->CreatePopupMenu(*c, menu, c->GetRECT(), 3);
  s.g->OnKeyDown(EKey::Down);
  s.g->OnKeyDown(EKey::Down); // skips the disabled item
  s.g->OnKeyDown(EKey::Return);

  s.g->CreatePopupMenu(*c, menu, c->GetRECT(), -1);
  // The click at (190, 190) lies outside the menu, so it dismisses it and the control receives a
  // null menu. Escape below does the same, so both are recorded as -100.
  s.g->OnMouseDown(190, 190, kLeft);
  s.g->CreatePopupMenu(*c, menu, c->GetRECT(), -1);
  s.g->OnKeyDown(EKey::Escape);

  EXPECT_EQ(c->selections, (std::vector<int>{2, 2, -100, -100}));
  // The test's own menu object remains unchosen, so choices only reach the control through the
  // menu passed to its callback.
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
}

TEST(IGraphicsInput, PopupMenuStaysInsideTheEditor)
{
  Surface s(200, 100);
  // The control sits in the editor's bottom-right corner, so a menu below it would run off the 200
  // by 100 editor; the checks require it to be moved inside.
  auto* c =
      static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(150, 80, 200, 100))));
  IPopupMenu menu;
  menu.AddItem("A fairly long item text");
  menu.AddItem("B");
  s.g->CreatePopupMenu(*c, menu, c->GetRECT(), 0);
  const IRECT first = s.g->GetPopupMenuItemRect(0), last = s.g->GetPopupMenuItemRect(1);
  EXPECT_GE(first.L, 0.f);
  EXPECT_LE(first.R, 200.f);
  EXPECT_GE(first.T, 0.f);
  EXPECT_LE(last.B, 100.f);
}

TEST(IGraphicsInput, PromptOnAnEnumeratedParameterOffersItsTextsAndSetsTheChoice)
{
  Surface s(200, 200);
  auto* knob = static_cast<IVKnobControl*>(
      s.g->AttachControl(new IVKnobControl(IRECT(0, 0, 100, 100), kCount, "Count", DEFAULT_STYLE, true)));
  s.plug.OnUIOpen();
  // On an enumerated parameter, prompting opens a menu of its display texts instead of a text
  // entry, with the current choice "Two" checked.
  knob->PromptUserInput(knob->GetRECT(), 0);
  const IPopupMenu* menu = s.g->GetOpenPopupMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->NItems(), 3);
  EXPECT_STREQ(menu->GetItem(0)->GetText(), "One");
  EXPECT_TRUE(menu->GetItem(1)->GetChecked());
  EXPECT_FALSE(menu->GetItem(2)->GetChecked());
  const IRECT third = s.g->GetPopupMenuItemRect(2);
  s.g->OnMouseDown(third.MW(), third.MH(), kLeft);
  // The third item sets the value to 2, which is normalized 2 / 2 = 1.0 on a three-choice
  // parameter.
  EXPECT_EQ(s.plug.GetParam(kCount)->Value(), 2.);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0);
}

TEST(IGraphicsInput, SwitchesToggleButtonsRunTheirActionWithThemselves)
{
  Surface s(300, 100);
  auto* toggle = static_cast<IVToggleControl*>(s.g->AttachControl(
      new IVToggleControl(IRECT(0, 0, 100, 100), kSwitch, "Sw", DEFAULT_STYLE, "off", "on")));
  IControl* clicked = nullptr;
  int clicks = 0;
  auto* button = s.g->AttachControl(new IVButtonControl(
      IRECT(100, 0, 200, 100),
      [&](IControl* c)
      {
        clicked = c;
        ++clicks;
      },
      "GO", DEFAULT_STYLE, true, true, EVShape::Rectangle));
  s.plug.OnUIOpen();
  // Each full click flips the switch parameter, first from 0 to 1 and then back to 0.
  s.g->OnMouseDown(50, 50, kLeft);
  s.g->OnMouseUp(50, 50, kLeft);
  EXPECT_EQ(s.plug.GetParam(kSwitch)->Value(), 1.);
  s.g->OnMouseDown(50, 50, kLeft);
  s.g->OnMouseUp(50, 50, kLeft);
  EXPECT_EQ(s.plug.GetParam(kSwitch)->Value(), 0.);
  EXPECT_EQ(toggle->GetValue(), 0.);
  s.g->OnMouseDown(150, 50, kLeft);
  s.g->OnMouseUp(150, 50, kLeft);
  // The button passes itself to its action, and its value returns to 0 once the mouse is released.
  EXPECT_EQ(clicked, button);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->GetValue(), 0.);
}

TEST(IGraphicsInput, SetDirtyWithTriggerSendsUpdatesPeersAndRunsTheAction)
{
  Surface s;
  auto* a =
      static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(0, 0, 50, 50), kMix)));
  auto* b =
      static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(50, 0, 100, 50), kMix)));
  int actions = 0;
  a->SetActionFunction([&](IControl*) { ++actions; });
  // 1.7 is clamped to 1.0. SetDirty(false) only marks the control for redraw, without notifying
  // the plug-in or running the action.
  a->SetValue(1.7);
  a->SetDirty(false);
  EXPECT_EQ(a->GetValue(), 1.0); // clamped
  EXPECT_TRUE(s.plug.changes.empty());
  EXPECT_EQ(actions, 0);
  a->SetValue(0.6);
  // SetDirty(true) sends 0.6 to the plug-in as 60 %, updates the peer b bound to the same
  // parameter and runs a's action.
  a->SetDirty(true);
  EXPECT_NEAR(s.plug.GetParam(kMix)->Value(), 60., 1e-9);
  EXPECT_NEAR(b->GetValue(), 0.6, 1e-12);
  EXPECT_EQ(actions, 1);
  a->SetDirty(true); // unchanged value still sent
  EXPECT_EQ(s.plug.changes.size(), 2u);

  // Without a parameter the action still runs; default reset too.
  RecordingControl* free =
      static_cast<RecordingControl*>(s.g->AttachControl(new RecordingControl(IRECT(0, 50, 50, 100))));
  int freeActions = 0;
  free->SetActionFunction([&](IControl*) { ++freeActions; });
  // Resetting to default runs the action even without a parameter. Resetting b brings kMix back to
  // 30 %, and a follows as its peer at 0.3.
  free->SetValueToDefault(-1);
  EXPECT_EQ(freeActions, 1);
  b->SetValueToDefault(0);
  EXPECT_NEAR(s.plug.GetParam(kMix)->Value(), 30., 1e-9);
  EXPECT_NEAR(a->GetValue(), 0.3, 1e-12);
}

TEST(IGraphicsInput, FilePromptGoesThroughItsSeam)
{
  Surface s;
  struct Case
  {
    EFileAction action;
    const char* answer; // null: cancelled
    const char* expectName;
    const char* expectDir;
  };
  // A chosen path sets the folder to its directory part, so "/b.fxp" gives "/". Cancelling empties
  // the name but keeps the starting folder.
  const Case cases[] = {{EFileAction::Open, "/tmp/presets/a.fxp", "/tmp/presets/a.fxp", "/tmp/presets"},
                        {EFileAction::Save, "/b.fxp", "/b.fxp", "/"},
                        {EFileAction::Save, nullptr, "", "/start"},
                        {EFileAction::Open, nullptr, "", "/start"}};
  for (const Case& c : cases)
  {
    std::string seenName, seenDir, seenExt;
    EFileAction seenAction{};
    // The function installed here is called instead of a native dialog, and it receives the
    // starting name, folder, action and extension.
    s.g->SetPromptForFileFunc(
        [&](WDL_String& name, WDL_String& dir, EFileAction action, const char* ext)
        {
          seenName = name.Get();
          seenDir = dir.Get();
          seenExt = ext;
          seenAction = action;
          if (!c.answer)
            return false;
          name.Set(c.answer);
          return true;
        });
    WDL_String name("default.fxp"), dir("/start");
    s.g->PromptForFile(name, dir, c.action, "fxp");
    EXPECT_EQ(seenName, "default.fxp");
    EXPECT_EQ(seenDir, "/start");
    EXPECT_EQ(seenExt, "fxp");
    EXPECT_EQ(seenAction, c.action);
    EXPECT_STREQ(name.Get(), c.expectName);
    EXPECT_STREQ(dir.Get(), c.expectDir);
  }
}

TEST(IGraphicsInput, MessageBoxGoesThroughItsSeamAndCallsTheCompletion)
{
  Surface s;
  std::string seen;
  // The function replaces the native message box. Its result is both returned by ShowMessageBox
  // and passed to the completion callback.
  s.g->SetMessageBoxFunc(
      [&](const char* text, const char* caption, EMsgBoxType type)
      {
        seen = std::string(text) + "|" + caption + "|" + std::to_string(type);
        return kOK;
      });
  EMsgBoxResult completed = kNoResult;
  EXPECT_EQ(s.g->ShowMessageBox("Body", "Title\nline two", kMB_OK, [&](EMsgBoxResult r) { completed = r; }),
            kOK);
  // kMB_OK converts to 0 when the type is appended as a number, and the caption's line break is
  // passed through unchanged.
  EXPECT_EQ(seen, "Body|Title\nline two|0");
  EXPECT_EQ(completed, kOK);
}

TEST(IGraphicsControls, TagsAndOwnership)
{
  Surface s;
  // The control attached without a tag cannot be found by tag; looking up -1 returns null as well.
  IControl* tagged = s.g->AttachControl(new RecordingControl(IRECT(0, 0, 10, 10)), 994);
  s.g->AttachControl(new RecordingControl(IRECT(0, 0, 10, 10)));
  EXPECT_EQ(s.g->GetControlWithTag(994), tagged);
  EXPECT_EQ(s.g->GetControlWithTag(995), nullptr);
  EXPECT_EQ(s.g->GetControlWithTag(-1), nullptr);
  // An attached control knows both the surface it belongs to and the plug-in that surface was
  // created for.
  EXPECT_EQ(tagged->GetUI(), s.g.get());
  EXPECT_EQ(tagged->GetDelegate(), &s.plug);
  EXPECT_EQ(s.g->NControls(), 2);
}
