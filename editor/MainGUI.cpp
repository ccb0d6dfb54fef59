/*
 * Builds the plugin's editor: its texts and styles, a scaling corner handle, a gradient
 * background, a footer with the title, an about button and LOAD and SAVE buttons, a group of
 * spring pictures and a three-by-two knob grid. The constructor reads the editor size once,
 * derives the main and footer rectangles from it, and lays the controls out once, after mGraphics
 * is set. LOAD and SAVE ask for a file, keep the path in mPresetPath and send it to the delegate
 * as a null-terminated message. UpdateSprings, called with each spring's peak and the springs
 * value, shows one to three picture pairs by tag and fades the lit ones by a decaying level.
 */
#include "MainGUI.h"

#include <algorithm>
#include <cstring>

#include "ISVGControl.h"
#include "ITextControl.h"
#include "IVButtonControl.h"
#include "IVGroupControl.h"
#include "IVKnobControl.h"
#include "ZCaptionControl.h"
#include "ZRICornerResizerControl.h"
#include "plugin/VelmoraCoilwaveIds.h"

using namespace iplug;
using namespace iplug::igraphics;

namespace
{
constexpr float kInset = 8.f;
constexpr float kFooterHeight = 60.f;
constexpr float kResizerSize = 20.f;
// Each UpdateSprings call lowers a spring's level by this much, so a full level of 1 falls to 0 in
// 80 calls unless a new peak holds it up.
constexpr double kLevelDecay = 0.0125;
// Peaks are doubled before they set a level, so a peak of 0.5 already lights a picture fully once
// the weight is clamped to 1.
constexpr double kPeakGain = 2.0;
// Picture tags run from kCtrlTagSpringGrey and from kCtrlTagSpringLit over this many consecutive
// values.
constexpr int kNumSprings = 3;
// Longest file name a message shows whole; longer ones lose their middle, so the box holds the line.
constexpr size_t kMaxShownNameBytes = 28;

// Every IText made here carries these text-entry colours.
const IColor kTextEntryBG(255, 255, 255, 255);
const IColor kTextEntryFG(255, 0, 0, 0);

IText MakeText(const char* font, float size, const IColor& color, EAlign align = EAlign::Center,
               EVAlign valign = EVAlign::Middle)
{
  return IText(size, color, font, align, valign, 0.f, kTextEntryBG, kTextEntryFG);
}

// Takes the text by value, so the caller's text keeps its size.
IText Resized(IText text, float size)
{
  text.mSize = size;
  return text;
}

/** The numbers of a style record, in record order. */
struct StyleNumbers
{
  // Brace lists in the MakeStyle calls fill these fields by position, so reordering them would
  // shift every style's numbers.
  float roundness, frameThickness, pointerThickness, shadowOffset;
  float layerShadowX, layerShadowY, layerShadowBlur, layerShadowOpacity;
  float widgetFrac, pointerInnerFrac, pointerOuterFrac, angle;
  float valueArcThickness, trackArcThickness, anchor, startAngle, endAngle;
};

IVStyle MakeStyle(bool drawFrame, bool drawShadows, const StyleNumbers& n,
                  std::initializer_list<IColor> colors, const IText& labelText, const IText& valueText)
{
  IVStyle s;
  s.hideCursor = true;
  s.showLabel = true;
  s.showValue = true;
  s.drawFrame = drawFrame;
  s.drawShadows = drawShadows;
  s.emboss = false;
  s.roundness = n.roundness;
  s.frameThickness = n.frameThickness;
  s.pointerThickness = n.pointerThickness;
  s.shadowOffset = n.shadowOffset;
  s.layerShadowX = n.layerShadowX;
  s.layerShadowY = n.layerShadowY;
  s.layerShadowBlur = n.layerShadowBlur;
  s.layerShadowOpacity = n.layerShadowOpacity;
  s.widgetFrac = n.widgetFrac;
  s.pointerInnerFrac = n.pointerInnerFrac;
  s.pointerOuterFrac = n.pointerOuterFrac;
  s.angle = n.angle;
  s.valueArcThickness = n.valueArcThickness;
  s.trackArcThickness = n.trackArcThickness;
  s.anchor = n.anchor;
  s.startAngle = n.startAngle;
  s.endAngle = n.endAngle;
  // Every stroke option is reset to its default before the colours and texts go in.
  for (auto& stroke : s.strokeOptions)
    stroke = IStrokeOptions();
  // The colours fill colorSpec from slot 0 in list order; each call here passes nine.
  int i = 0;
  for (const IColor& c : colors)
    s.colorSpec[i++] = c;
  s.labelText = labelText;
  s.valueText = valueText;
  return s;
}

// Extra colours 1 to 3 shared by every style but the knob's.
const IColor kExtra1(255, 0, 0, 0);
const IColor kExtra2(255, 0, 255, 0);
const IColor kExtra3(255, 0, 0, 255);

/** The group rectangle and the picture area inside it, from the main rectangle. 0.4 W is formed in double
 *  and narrowed before L is added, as the layout has always done. */
IRECT GroupRect(const IRECT& main)
{
  // With a main width of 784, 0.4 W is 313.6, so the group spans from L + 12 to L + 301.6, inset
  // 12 on every side.
  const float w = main.R - main.L;
  const float part = static_cast<float>(0.4 * static_cast<double>(w));
  return IRECT(main.L + 12.f, main.T + 12.f, main.L + part - 12.f, main.B - 12.f);
}

IRECT PictureArea(const IRECT& g)
{
  // Leaves 48 pixels above the pictures for the group's label and 72 below for the caption, which
  // sits 60 to 20 pixels above the group's bottom.
  return IRECT(g.L + 4.f, g.T + 48.f, g.R - 4.f, g.B - 72.f);
}

// Knob grid, row by row.
struct KnobCell
{
  int paramIdx;
  const char* label;
};
// Indexed [row][column]: three rows of two knobs, each cell naming the parameter it drives and its
// label.
constexpr KnobCell kKnobGrid[3][2] = {{{kTime, "Time"}, {kDecay, "Decay"}},
                                      {{kResonance, "Resonance"}, {kBrightness, "Brightness"}},
                                      {{kDensity, "Density"}, {kDryWet, "Dry/Wet"}}};
} // namespace

MainGUI::MainGUI(IGraphics* pGraphics, const char* title)
{
  // Read once: the layout below never changes, since the corner handle only scales the drawing.
  const float w = static_cast<float>(pGraphics->Width());
  const float h = static_cast<float>(pGraphics->Height());

  // 1. Texts and styles.
  mGroupLabelText = MakeText("Title", 32.f, IColor(255, 240, 240, 240));
  mCaptionText = MakeText("Title", 24.f, IColor(255, 240, 240, 240));
  mKnobValueText = MakeText("Title", 32.f, IColor(255, 255, 110, 0));
  mAccentText = MakeText("Text", 18.f, IColor(255, 255, 205, 67));
  mLightText = MakeText("Text", 18.f, IColor(255, 240, 240, 240));

  // The numbers follow StyleNumbers' order, ending with the arc thicknesses, anchor and start and
  // end angles of -135 and 135.
  mCaptionStyle = MakeStyle(true, true, {0.2f, 2, 1, 3, 3, 3, 0, 1, 1, 0.2f, 0.8f, 0, 2, 2, 0, -135, 135},
                            {IColor(50, 205, 67, 255), IColor(0, 255, 205, 67), IColor(128, 255, 205, 67),
                             IColor(255, 230, 180, 42), IColor(32, 255, 205, 67), IColor(60, 0, 0, 0),
                             kExtra1, kExtra2, kExtra3},
                            mLightText, mAccentText);
  mAboutButtonStyle =
      MakeStyle(false, false, {0, 1, 1, 3, 3, 3, 0, 1, 1, 0.2f, 0.8f, 0, 2, 2, 0, -135, 135},
                {IColor(0, 0, 0, 0), IColor(0, 0, 0, 0), IColor(0, 0, 0, 0), IColor(255, 70, 70, 70),
                 IColor(0, 0, 0, 0), IColor(60, 0, 0, 0), kExtra1, kExtra2, kExtra3},
                MakeText("Roboto-Regular", 19.f, IColor(255, 0, 0, 0), EAlign::Center, EVAlign::Top),
                MakeText("Roboto-Regular", 14.f, IColor(255, 0, 0, 0), EAlign::Center, EVAlign::Bottom));
  mGroupStyle = MakeStyle(
      true, true, {0.05f, 4, 1, 3, 0, 6, 10, 0.8f, 1, 0.2f, 0.8f, 0, 2, 2, 0, -135, 135},
      {IColor(255, 32, 32, 32), IColor(255, 200, 200, 200), IColor(255, 240, 240, 240),
       IColor(255, 70, 70, 70), IColor(10, 0, 0, 0), IColor(255, 0, 0, 0), kExtra1, kExtra2, kExtra3},
      Resized(mGroupLabelText, 22.f),
      MakeText("Roboto-Regular", 14.f, IColor(255, 0, 0, 0), EAlign::Center, EVAlign::Bottom));
  mButtonStyle = MakeStyle(false, false, {0.2f, 1, 1, 3, 3, 3, 0, 1, 1, 0.2f, 0.8f, 0, 2, 2, 0, -135, 135},
                           {IColor(0, 255, 205, 67), IColor(255, 70, 70, 70), IColor(255, 139, 139, 139),
                            IColor(255, 70, 70, 70), IColor(0, 255, 205, 67), IColor(60, 0, 0, 0), kExtra1,
                            kExtra2, kExtra3},
                           mLightText, mLightText);
  mKnobStyle =
      MakeStyle(true, true, {0, 2, 12, 3, 0, 6, 10, 0.8f, 0.8f, 0.7f, 1.08f, 0, 12, 12, 0, -135, 135},
                {IColor(0, 0, 0, 0), IColor(255, 32, 32, 32), IColor(255, 32, 32, 32),
                 IColor(255, 230, 180, 42), IColor(255, 32, 32, 32), IColor(255, 0, 0, 0),
                 IColor(255, 230, 180, 42), IColor(255, 230, 180, 42), IColor(80, 205, 67, 255)},
                Resized(mCaptionText, 16.f), Resized(mKnobValueText, 18.f));

  // 2. Corner handle: scales the drawing, never re-lays it out.
  pGraphics->AttachCornerResizer(new ZRICornerResizerControl(IRECT(0.f, 0.f, w, h), kResizerSize),
                                 EUIResizerMode::Scale, false);

  // 3. Background.
  pGraphics->AttachPanelBackground(IPattern::CreateRadialGradient(
      w / 2.f, 0.f, w / 2.f,
      {IColorStop(IColor(255, 110, 67, 0), 0.f), IColorStop(IColor(255, 40, 32, 0), 1.f)}));

  // 4. Fonts; a missing one only shows in the drawing.
  pGraphics->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  pGraphics->LoadFont("Text", "TitilliumWeb-Regular.ttf");
  pGraphics->LoadFont("Title", "Oxanium-Medium.ttf");

  // 5. Rectangles: the editor inset by 8, its bottom 60 pixels the footer, split in two halves.
  const float half = (w - 2.f * kInset) / 2.f;
  // For a 1000 by 600 editor, half is (1000 - 16) / 2 = 492: the left footer spans x 8 to 500 and
  // y 532 to 592, and the main rectangle spans x 8 to 992 and y 8 to 532.
  mFooterLeftRect = IRECT(kInset, h - kInset - kFooterHeight, kInset + half, h - kInset);
  mMainRect = IRECT(kInset, kInset, w - kInset, h - kInset - kFooterHeight);
  mFooterRightRect = IRECT(w - kInset - half, h - kInset - kFooterHeight, w - kInset, h - kInset);

  // 6, 7. Title and footer line, each sized to its measured text around its rectangle's centre.
  pGraphics->AttachControl(
      new ITextControl(mFooterLeftRect, title,
                       MakeText("Title", 30.f, IColor(255, 127, 127, 127), EAlign::Center, EVAlign::Top),
                       IColor(0, 0, 0, 0), true),
      -1, "");
  // The footer line sits 42 to 58 pixels below the footer's top, under the title.
  const IRECT& f = mFooterLeftRect;
  pGraphics->AttachControl(
      new ITextControl(IRECT(f.L, f.T + 42.f, f.R, f.T + 58.f), "Made in Italy",
                       MakeText("Text", 16.f, IColor(255, 127, 127, 127), EAlign::Near, EVAlign::Middle),
                       IColor(0, 0, 0, 0), true),
      -1, "");

  // 8-10. About button, tooltips, LOAD and SAVE.
  AttachButtons(pGraphics);

  // 11, 12.
  mGraphics = pGraphics;
  // LayoutControls draws on mGraphics, so the assignment above must come first.
  LayoutControls();
}

const char* MainGUI::AboutText() noexcept
{
  return "VelmoraCoilwave 1.0.2";
}

const char* MainGUI::AboutCaption() noexcept
{
  return "Copyright 2022 Velmora\nBuilt on " __DATE__;
}

void MainGUI::AttachButtons(IGraphics* pGraphics)
{
  const IRECT& f = mFooterLeftRect;
  // Covers the left footer from 20 pixels below its top to its bottom, overlapping both the title
  // and the footer line.
  const IRECT aboutRect(f.L, f.T + 20.f, f.R, f.B);
  // Captures nothing and shows nothing when the control has no UI.
  auto showAbout = [](IControl* pCaller)
  {
    if (auto* pUI = pCaller->GetUI())
      pUI->ShowMessageBox(AboutText(), AboutCaption(), kMB_OK, nullptr);
  };
  IControl* about = pGraphics->AttachControl(
      new IVButtonControl(aboutRect, showAbout, "", mAboutButtonStyle, false, false, EVShape::Rectangle), -1,
      "");
  // The whole button answers clicks, over the title and the footer line alike: the framework's button keeps
  // a band for a value outside it, which this button never shows.
  about->SetTargetRECT(aboutRect);

  pGraphics->EnableTooltips(true);

  const IRECT& r = mFooterRightRect;
  // LOAD takes the eighths 1 to 3 of the right footer's width and SAVE the eighths 5 to 7, each in
  // the middle half of its height.
  const float rw = r.R - r.L;
  const float rh = r.B - r.T;
  pGraphics->AttachControl(new IVButtonControl(
                               IRECT(r.L + rw / 8.f, r.T + rh / 4.f, r.L + 3.f * rw / 8.f, r.B - rh / 4.f),
                               [this](IControl* pCaller) { LoadPreset(pCaller); }, "LOAD", mButtonStyle, true,
                               true, EVShape::Rectangle),
                           -1, "");
  pGraphics->AttachControl(
      new IVButtonControl(
          IRECT(r.L + 5.f * rw / 8.f, r.T + rh / 4.f, r.L + 7.f * rw / 8.f, r.B - rh / 4.f),
          [this](IControl* pCaller) { SavePreset(pCaller); }, "SAVE", mButtonStyle, true, true,
          EVShape::Rectangle),
      -1, "");
}

const char* MainGUI::MessageCaption() noexcept
{
  return "VelmoraCoilwave";
}

const char* MainGUI::NoDialogProgramText() noexcept
{
  return "LOAD and SAVE need a file dialog program.\nPlease install zenity or kdialog.";
}

std::string MainGUI::PresetFileFailureText(EFileAction action, const char* path, const char* whyNot)
{
  WDL_String baseName;
  DefaultSaveName(path, baseName);
  // The base name after the last separator, or the whole path when that is empty; a null path
  // gives an empty name.
  std::string name = baseName.GetLength() > 0 ? baseName.Get() : (path ? path : "");
  if (name.size() > kMaxShownNameBytes)
  {
    // The middle gives way, cut on whole UTF-8 characters: the start and the extension stay readable.
    auto isContinuation = [&](size_t i) { return (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80; };
    // For a 40-byte name, head starts at 14 and tail at 26, so 14 bytes, "...", and the last 14
    // bytes make 31; head steps back and tail forward off continuation bytes, so neither cut
    // splits a character.
    size_t head = kMaxShownNameBytes / 2;
    while (head > 0 && isContinuation(head))
      --head;
    size_t tail = name.size() - kMaxShownNameBytes / 2;
    while (tail < name.size() && isContinuation(tail))
      ++tail;
    name = name.substr(0, head) + "..." + name.substr(tail);
  }
  // A null or empty reason shows as "Unknown error".
  return std::string(action == EFileAction::Save ? "Could not save " : "Could not load ") + name + ":\n" +
         (whyNot && *whyNot ? whyNot : "Unknown error");
}

void MainGUI::ShowPresetFileFailure(EFileAction action, const char* path, const char* whyNot) const
{
  // Before mGraphics is set the failure is dropped without a message.
  if (mGraphics)
    mGraphics->ShowMessageBox(PresetFileFailureText(action, path, whyNot).c_str(), MessageCaption(), kMB_OK,
                              nullptr);
}

bool MainGUI::CanAskForFile(IGraphics& ui)
{
  // When no file dialog can be shown, the user is told which programs give one, and the caller
  // must not prompt.
  if (ui.CanPromptForFile())
    return true;
  ui.ShowMessageBox(NoDialogProgramText(), MessageCaption(), kMB_OK, nullptr);
  return false;
}

void MainGUI::LoadPreset(IControl* pCaller)
{
  // Plays the button's click animation before anything else.
  SplashClickActionFunc(pCaller);
  WDL_String dir;
  auto* pUI = pCaller->GetUI();
  // With a UI that cannot prompt, the old path stays and nothing is sent; with no UI at all the
  // path is cleared, so nothing is sent either.
  if (pUI && !CanAskForFile(*pUI))
    return;
  if (pUI)
    pUI->PromptForFile(mPresetPath, dir, EFileAction::Open, "fxp");
  else
    mPresetPath.Set("");
  // Only a non-empty path goes to the delegate.
  if (mPresetPath.GetLength() > 0)
  {
    // The length includes the terminating null, so the receiver gets a complete C string.
    if (auto* pDelegate = pCaller->GetDelegate())
      pDelegate->SendArbitraryMsgFromUI(kMsgTagLoadPreset, 0, mPresetPath.GetLength() + 1, mPresetPath.Get());
  }
}

void MainGUI::DefaultSaveName(const char* path, WDL_String& out)
{
  const char* start = path ? path : "";
  // Walks back from the end to the last slash or backslash: "a/b/c.fxp" gives "c.fxp", a name
  // without separators stays whole and a trailing separator gives an empty name.
  for (const char* p = start + std::strlen(start); p != start; --p)
  {
    if (p[-1] == '/' || p[-1] == '\\')
    {
      start = p;
      break;
    }
  }
  out.Set(start);
}

void MainGUI::SavePreset(IControl* pCaller)
{
  SplashClickActionFunc(pCaller);
  WDL_String fileName;
  // The file last used offers its base name as the default, and its full path goes to the dialog
  // in the directory argument.
  DefaultSaveName(mPresetPath.Get(), fileName);
  auto* pUI = pCaller->GetUI();
  if (pUI && !CanAskForFile(*pUI))
    return;
  if (pUI)
    pUI->PromptForFile(fileName, mPresetPath, EFileAction::Save, "fxp");
  else
    fileName.Set("");
  if (fileName.GetLength() > 0)
  {
    // The chosen file becomes the remembered path that the next LOAD or SAVE starts from.
    mPresetPath.Set(fileName.Get());
    if (auto* pDelegate = pCaller->GetDelegate())
      pDelegate->SendArbitraryMsgFromUI(kMsgTagSavePreset, 0, mPresetPath.GetLength() + 1, mPresetPath.Get());
  }
}

void MainGUI::LayoutControls()
{
  const IRECT& m = mMainRect;
  // Both pictures are loaded once and shared by all three springs' controls.
  const ISVG lit = mGraphics->LoadSVG("vovuz.svg", "px", 72.f);
  const ISVG grey = mGraphics->LoadSVG("vovuz-grey.svg", "px", 72.f);

  const IRECT g = GroupRect(m);
  mGraphics->AttachControl(new IVGroupControl(g, "Springs", 0.f, mGroupStyle), -1, "");

  const IRECT a = PictureArea(g);
  // Three equal columns, each cell inset 4 pixels on every side.
  const float c = (a.R - a.L) / 3.f;
  auto cell = [&](int i)
  {
    const float fi = static_cast<float>(i);
    return IRECT(a.L + fi * c + 4.f, a.T + 4.f, a.L + (fi + 1.f) * c - 4.f, a.B - 4.f);
  };
  // Grey pictures are attached before lit ones, so each lit picture draws over its grey one.
  for (int i = 0; i < kNumSprings; ++i)
    mGraphics->AttachControl(new ISVGControl(cell(i), grey, false), kCtrlTagSpringGrey + i, "");
  for (int i = 0; i < kNumSprings; ++i)
    mGraphics->AttachControl(new ISVGControl(cell(i), lit, false), kCtrlTagSpringLit + i, "");

  const float cx = g.L + (g.R - g.L) / 2.f;
  // A caption 100 pixels wide, centred in the group, inside the 72-pixel band below the pictures.
  mGraphics->AttachControl(new ZCaptionControl(IRECT(cx - 50.f, g.B - 60.f, cx + 50.f, g.B - 20.f),
                                               kSpringsNumber, Resized(mCaptionText, 16.f), mCaptionStyle, 0,
                                               ""),
                           -1, "");

  const float w = m.R - m.L;
  // The knobs take the right 0.6 of the main width, inset 24 on the left, top and right and not at
  // the bottom; each of the six cells is half that width and a third of its height.
  const float part = static_cast<float>(0.6 * static_cast<double>(w));
  const IRECT k(m.R - part + 24.f, m.T + 24.f, m.R - 24.f, m.B);
  const float kw = (k.R - k.L) / 2.f;
  const float kh = (k.B - k.T) / 3.f;
  for (int row = 0; row < 3; ++row)
  {
    for (int col = 0; col < 2; ++col)
    {
      const float fr = static_cast<float>(row);
      const float fc = static_cast<float>(col);
      const KnobCell& knob = kKnobGrid[row][col];
      mGraphics->AttachControl(
          new IVKnobControl(IRECT(k.L + fc * kw, k.T + fr * kh, k.L + (fc + 1.f) * kw, k.T + (fr + 1.f) * kh),
                            knob.paramIdx, knob.label, mKnobStyle, true, false, EDirection::Vertical, 4.0),
          -1, "");
    }
  }
}

void MainGUI::HidePicture(int tag, bool hide) const
{
  // A tag with no control is ignored.
  if (IControl* pControl = mGraphics->GetControlWithTag(tag))
    pControl->Hide(hide);
}

void MainGUI::SetPictureRect(int tag, const IRECT& r) const
{
  if (IControl* pControl = mGraphics->GetControlWithTag(tag))
    pControl->SetRECT(r);
}

void MainGUI::UpdateSprings(const double* peaks, int springsValue)
{
  // The same area the layout used, worked out again from mMainRect.
  const IRECT a = PictureArea(GroupRect(mMainRect));
  const float w = a.R - a.L;

  // All pictures are hidden first; only those sized below are shown again, so a smaller springs
  // value hides the pictures it no longer uses.
  for (int i = 0; i < kNumSprings; ++i)
    HidePicture(kCtrlTagSpringGrey + i, true);
  for (int i = 0; i < kNumSprings; ++i)
    HidePicture(kCtrlTagSpringLit + i, true);

  // The pictures fill the area without the inset of the first layout.
  int shown = 0;
  // Values 0, 1 and 2 show one, two and three springs; any other value leaves every picture
  // hidden, while the levels below still move.
  switch (springsValue)
  {
  case 0:
    SetPictureRect(kCtrlTagSpringGrey, a);
    SetPictureRect(kCtrlTagSpringLit, a);
    shown = 1;
    break;
  case 1:
  {
    const float half = w / 2.f;
    const IRECT left(a.L, a.T, a.L + half, a.B);
    const IRECT right(a.L + half, a.T, a.L + half + half, a.B);
    SetPictureRect(kCtrlTagSpringGrey, left);
    SetPictureRect(kCtrlTagSpringGrey + 1, right);
    SetPictureRect(kCtrlTagSpringLit, left);
    SetPictureRect(kCtrlTagSpringLit + 1, right);
    shown = 2;
    break;
  }
  case 2:
  {
    const float c = w / 3.f;
    const IRECT cols[3] = {IRECT(a.L, a.T, a.L + c, a.B), IRECT(a.L + c, a.T, a.L + c + c, a.B),
                           IRECT(a.L + (c + c), a.T, a.L + (c + c) + c, a.B)};
    for (int i = 0; i < kNumSprings; ++i)
      SetPictureRect(kCtrlTagSpringGrey + i, cols[i]);
    for (int i = 0; i < kNumSprings; ++i)
      SetPictureRect(kCtrlTagSpringLit + i, cols[i]);
    shown = 3;
    break;
  }
  default:
    break;
  }
  for (int i = 0; i < shown; ++i)
    HidePicture(kCtrlTagSpringGrey + i, false);
  for (int i = 0; i < shown; ++i)
    HidePicture(kCtrlTagSpringLit + i, false);

  for (int i = 0; i < kNumSprings; ++i)
  {
    // A level holds the larger of twice the new peak and the old level less the decay: at 0.5 with
    // a peak of 0.1 it becomes max(0.2, 0.4875) = 0.4875, and a peak of 0.3 lifts it to 0.6.
    const double decayed = std::max(0.0, mLevels[i] - kLevelDecay);
    mLevels[i] = std::max(kPeakGain * peaks[i], decayed);
  }

  for (int i = 0; i < kNumSprings; ++i)
  {
    if (IControl* pControl = mGraphics->GetControlWithTag(kCtrlTagSpringLit + i))
    {
      // Levels can exceed 1 after the doubling, so the blend weight is clamped into [0, 1].
      const float weight = std::min(1.f, std::max(0.f, static_cast<float>(mLevels[i])));
      pControl->SetBlend(IBlend(EBlend::Default, weight));
      // Marks the picture for redrawing without triggering any action tied to a value.
      pControl->SetDirty(false, -1);
    }
  }
}
