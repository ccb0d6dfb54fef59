/*
 * Builds the gallery's panels, one per control class, each a list of cells with a caption, a size
 * and a build lambda. A lambda attaches a control, sets its parameter from the host, opens the
 * editor, then drives it with clicks, menu choices, typing or a run of frames into the state its
 * caption names. AddTo lays the nine panels out in four rows. Every build runs inside
 * GalleryCell::Render after the caption is attached and before the final full draw, so the helper
 * loops stop one frame short and let that draw be the last step.
 */
#include "GalleryLibrary.h"

#include "GalleryLook.h"
#include "ZKnobControl.h"
#include "ZThresholdKnobControl.h"
#include "ZToggleControl.h"
#include "ZVEditBoxControl.h"
#include "ZVGraphDisplay.h"
#include "ZVGroupControl.h"
#include "ZVMeter.h"
#include "ZVMeterRadial.h"
#include "ZVUMeter.h"

#include <cmath>
#include <vector>

using namespace iplug::igraphics;
using Cell = GalleryCell;

namespace
{
// Item indexes in the link menu that a right-click opens on knobs and toggles.
constexpr int kSendToGroup = 0; // link menu items
constexpr int kSendToAll = 1;

/** A rectangle of the size centred in the area's width, its top at the area's top plus dy. */
IRECT TopCentred(const IRECT& area, float w, float h, float dy = 4.f)
{
  // Rounding puts the left edge on a whole pixel: for an area from 0 to 110 and w 90, MW is 55 and
  // l is round(55 − 45) = 10.
  const float l = std::round(area.MW() - w / 2.f);
  return IRECT(l, area.T + dy, l + w, area.T + dy + h);
}

/** Opens the link menu at (x, y) and chooses an item, as a user does. */
void ChooseLinkItem(Cell& cell, float x, float y, int item)
{
  // The right-click opens the menu at the point; the choice then clicks the centre of the given
  // item.
  cell.RightClick(x, y);
  cell.ChooseMenuItem(item);
}

/** The toggle's on and off texts sit on its light switch face: dark, and centred on it. */
IVStyle ToggleStyle()
{
  IVStyle style = GalleryLook::ControlStyle();
  // Dark text with vertical centring on the switch face.
  style.valueText.mFGColor = IColor(255, 40, 40, 40);
  style.valueText.mVAlign = EVAlign::Middle;
  return style;
}

IText BoxText()
{
  return IText(15.f, GalleryLook::kLightText);
}

/** The edit box and group draw their own box: a style that adds nothing. */
IVStyle BareStyle()
{
  // Starts from the framework's default style, with frame and shadows off.
  IVStyle style;
  style.drawFrame = false;
  style.drawShadows = false;
  // Each colour from kBG through kHL becomes fully transparent (alpha 0), so the control's own
  // drawing is all that shows.
  for (int i = kBG; i <= kHL; ++i)
    style.colorSpec.mColors[i] = IColor(0, 0, 0, 0);
  return style;
}

/** Meter zones and scale in colours easy to tell apart on the dark panels. */
IVStyle MeterStyle()
{
  IVStyle style;
  style.colorSpec.mColors[kBG] = IColor(255, 26, 26, 34);
  style.colorSpec.mColors[kFG] = IColor(255, 0, 170, 60);
  style.colorSpec.mColors[kX1] = IColor(255, 235, 200, 0);
  style.colorSpec.mColors[kX2] = IColor(255, 235, 45, 35);
  style.colorSpec.mColors[kFR] = IColor(255, 230, 230, 230);
  // Scale labels are 10 px, centred and hung from the top of their rectangle.
  style.labelText = IText(10.f, IColor(255, 235, 235, 235), "Roboto-Regular", EAlign::Center, EVAlign::Top);
  return style;
}

/** Frames as the editor draws them while its idle tick feeds levels: rising to a peak, then falling. The
 * sheet's own full frame comes after these and is the fall's last step. */
template <class Meter>
void RiseThenFall(Cell& cell, Meter& meter, double peak, double floor, int fallFrames)
{
  // There are 30 frames at the peak, then fallFrames − 1 at the floor: with fallFrames 12 that is
  // 41 frames, and the sheet's full draw makes the twelfth fall step.
  for (int frame = 0; frame < 30 + fallFrames - 1; ++frame)
  {
    // The level is set before each draw, as the editor's idle tick would feed it.
    meter.SetLevel(frame < 30 ? peak : floor);
    cell.Frame();
  }
}

/** Frames of a steady level. */
template <class Meter>
void Steady(Cell& cell, Meter& meter, double level)
{
  // Sixty frames, each fed the same level before it is drawn.
  for (int frame = 0; frame < 60; ++frame)
  {
    meter.SetLevel(level);
    cell.Frame();
  }
}
} // namespace

// Each block builds one row, left to right in push order, and moves it into the sheet.
void GalleryLibrary::AddTo(GallerySheet& sheet)
{
  {
    std::vector<GallerySheet::Panel> row;
    row.push_back(Knobs());
    row.push_back(Toggles());
    sheet.AddRow(std::move(row));
  }
  {
    std::vector<GallerySheet::Panel> row;
    row.push_back(ThresholdKnobs());
    row.push_back(EditBoxes());
    sheet.AddRow(std::move(row));
  }
  {
    std::vector<GallerySheet::Panel> row;
    row.push_back(Groups());
    row.push_back(BarMeters());
    sheet.AddRow(std::move(row));
  }
  {
    std::vector<GallerySheet::Panel> row;
    row.push_back(Graphs());
    row.push_back(VUMeters());
    row.push_back(RadialMeters());
    sheet.AddRow(std::move(row));
  }
}

GallerySheet::Panel GalleryLibrary::Knobs()
{
  // Title and blurb here, with the cells added below.
  GallerySheet::Panel panel{"ZKnobControl", "vector knob with a link menu and dot", {}};
  constexpr float kW = 90.f, kH = 100.f;
  // Shared build for the first three cells: a centred knob on kMix set to 65 from the host. A
  // chosen value of −1 skips the link menu; any other value picks that menu item.
  auto knob = [](Cell& cell, const IRECT& area, const char* label, int chosen)
  {
    const IRECT r = TopCentred(area, kW, kH);
    cell.Attach(new ZKnobControl(r, GalleryPlugin::kMix, label, GalleryLook::ControlStyle()));
    // The host value is set before Open, so the knob receives 65 when every control hears its
    // parameter.
    cell.Plug().SetParamFromHost(GalleryPlugin::kMix, 65.);
    cell.Open();
    if (chosen >= 0)
      ChooseLinkItem(cell, r.MW(), r.MH(), chosen);
  };
  panel.cells.emplace_back("no link", 110.f, 128.f,
                           [knob](Cell& cell, const IRECT& area) { knob(cell, area, "Mix", -1); });
  panel.cells.emplace_back("Send to group", 110.f, 128.f,
                           [knob](Cell& cell, const IRECT& area) { knob(cell, area, "Mix", kSendToGroup); });
  panel.cells.emplace_back("Send to all", 110.f, 128.f,
                           [knob](Cell& cell, const IRECT& area) { knob(cell, area, "Mix", kSendToAll); });
  // A wider cell with the knob set to the left, so the reopened menu has room beside it in the
  // picture.
  panel.cells.emplace_back(
      "right-click: link menu", 190.f, 128.f,
      [](Cell& cell, const IRECT& area)
      {
        // Left edge 8 px in from the area instead of centred, and 4 px down from the top like
        // TopCentred.
        const IRECT r(area.L + 8.f, area.T + 4.f, area.L + 8.f + kW, area.T + 4.f + kH);
        cell.Attach(new ZKnobControl(r, GalleryPlugin::kMix, "Mix", GalleryLook::ControlStyle()));
        cell.Plug().SetParamFromHost(GalleryPlugin::kMix, 65.);
        cell.Open();
        // A choice is made first, so the menu reopened next is seen after a link has already been
        // picked.
        ChooseLinkItem(cell, r.MW(), r.MH(), kSendToGroup);
        // The second right-click, 10 px above centre, reopens the menu; it stays open through the
        // final draw, with item 1 highlighted.
        cell.RightClick(r.MW(), r.MH() - 10.f);
        cell.HoverMenuItem(kSendToAll);
      });
  return panel;
}

GallerySheet::Panel GalleryLibrary::Toggles()
{
  GallerySheet::Panel panel{"ZToggleControl", "vector toggle with a link menu and dot", {}};
  constexpr float kW = 90.f, kH = 50.f;
  // Like the knob build, but value sets kSwitch from the host, off at 0 and on at 1.
  auto toggle = [](Cell& cell, const IRECT& area, double value, int chosen)
  {
    const IRECT r = TopCentred(area, kW, kH);
    cell.Attach(new ZToggleControl(r, GalleryPlugin::kSwitch, "Switch", ToggleStyle(), "off", "on"));
    cell.Plug().SetParamFromHost(GalleryPlugin::kSwitch, value);
    cell.Open();
    if (chosen >= 0)
      ChooseLinkItem(cell, r.MW(), r.MH(), chosen);
  };
  panel.cells.emplace_back("off", 100.f, 128.f,
                           [toggle](Cell& cell, const IRECT& area) { toggle(cell, area, 0., -1); });
  panel.cells.emplace_back("on, Send to group", 100.f, 128.f,
                           [toggle](Cell& cell, const IRECT& area) { toggle(cell, area, 1., kSendToGroup); });
  panel.cells.emplace_back("on, Send to all", 100.f, 128.f,
                           [toggle](Cell& cell, const IRECT& area) { toggle(cell, area, 1., kSendToAll); });
  panel.cells.emplace_back(
      "right-click: link menu", 170.f, 128.f,
      [](Cell& cell, const IRECT& area)
      {
        const IRECT r(area.L + 8.f, area.T + 4.f, area.L + 8.f + kW, area.T + 4.f + kH);
        cell.Attach(new ZToggleControl(r, GalleryPlugin::kSwitch, "Switch", ToggleStyle(), "off", "on"));
        // No host value is set here, so the toggle starts from whatever kSwitch holds in a new
        // plug-in.
        cell.Open();
        // Send to all is chosen first; the reopened menu is then drawn with Send to group under
        // the pointer.
        ChooseLinkItem(cell, r.MW(), r.MH(), kSendToAll);
        cell.RightClick(r.MW(), r.MH());
        cell.HoverMenuItem(kSendToGroup);
      });
  return panel;
}

GallerySheet::Panel GalleryLibrary::ThresholdKnobs()
{
  GallerySheet::Panel panel{"ZThresholdKnobControl", "knob whose arc shows a smoothed threshold", {}};
  // The knob itself stays at 30 %; the arc shows the threshold its owner sets every frame.
  auto knob = [](Cell& cell, const IRECT& area, double before, double after, int framesAfter)
  {
    // The value and track arcs both get 4 px thickness so the threshold arc reads clearly.
    IVStyle style = GalleryLook::ControlStyle();
    style.valueArcThickness = 4.f;
    style.trackArcThickness = 4.f;
    auto* k = cell.Attach(
        new ZThresholdKnobControl(TopCentred(area, 90.f, 100.f), GalleryPlugin::kMix, "Gate", style));
    // The knob's own value stays at 30; only the threshold moves the arc.
    cell.Plug().SetParamFromHost(GalleryPlugin::kMix, 30.);
    cell.Open();
    // Two seconds settle the arc (the fall's time constant is 0.3 s); the last step is the sheet's own full
    // frame.
    constexpr int kSettle = 120;
    // n is 120 frames at before, then framesAfter − 1 at after: with 10 the arc gets 9 falling
    // frames plus the sheet's full draw.
    for (int frame = 0, n = kSettle + framesAfter - 1; frame < n; ++frame)
    {
      // The threshold is set on every frame, as its owner does, so the smoothing steps once per
      // drawn frame.
      k->SetThreshold(frame < kSettle ? before : after);
      cell.Frame();
    }
  };
  panel.cells.emplace_back("arc at 75 %, knob 30 %", 150.f, 128.f,
                           [knob](Cell& cell, const IRECT& area) { knob(cell, area, 75., 75., 1); });
  panel.cells.emplace_back("arc falling from 100 %", 150.f, 128.f,
                           [knob](Cell& cell, const IRECT& area) { knob(cell, area, 100., 0., 10); });
  panel.cells.emplace_back("arc at the minimum", 150.f, 128.f,
                           [knob](Cell& cell, const IRECT& area) { knob(cell, area, 0., 0., 1); });
  return panel;
}

GallerySheet::Panel GalleryLibrary::EditBoxes()
{
  GallerySheet::Panel panel{"ZVEditBoxControl", "text box edited by double-click; sends the text", {}};
  constexpr float kW = 110.f, kH = 30.f;
  panel.cells.emplace_back("bound to Time", 120.f, 128.f,
                           [](Cell& cell, const IRECT& area)
                           {
                             // Bound to kTime and set 30 px below the area's top; it shows the
                             // parameter's text once Open runs.
                             cell.Attach(new ZVEditBoxControl(TopCentred(area, kW, kH, 30.f),
                                                              GalleryPlugin::kTime, BoxText(), BareStyle(), 0,
                                                              ""));
                             cell.Open();
                           });
  auto freeText = [](Cell& cell, const IRECT& area, bool disabled)
  {
    auto* box =
        cell.Attach(new ZVEditBoxControl(TopCentred(area, kW, kH, 30.f), -1, BoxText(), BareStyle(), 0, ""));
    box->SetText("Hall B");
    // Disabled before Open, so the first drawn state is already the disabled one.
    box->SetDisabled(disabled);
    cell.Open();
  };
  panel.cells.emplace_back("free text", 120.f, 128.f,
                           [freeText](Cell& cell, const IRECT& area) { freeText(cell, area, false); });
  panel.cells.emplace_back("disabled", 120.f, 128.f,
                           [freeText](Cell& cell, const IRECT& area) { freeText(cell, area, true); });
  panel.cells.emplace_back("double-click: typing", 120.f, 128.f,
                           [](Cell& cell, const IRECT& area)
                           {
                             const IRECT r = TopCentred(area, kW, kH, 30.f);
                             auto* box =
                                 cell.Attach(new ZVEditBoxControl(r, -1, BoxText(), BareStyle(), 0, ""));
                             box->SetText("Hall B");
                             cell.Open();
                             // The double-click opens text entry on the box; Type then replaces
                             // the selected text with Plate.
                             cell.DoubleClick(r.MW(), r.MH());
                             cell.Type("Plate");
                           });
  return panel;
}

GallerySheet::Panel GalleryLibrary::Groups()
{
  GallerySheet::Panel panel{"ZVGroupControl", "nine named entries: pick one, name it", {}};
  constexpr float kW = 110.f, kH = 30.f, kCellH = 246.f;
  auto group = [](Cell& cell, const IRECT& area, double value)
  {
    auto* g = cell.Attach(
        new ZVGroupControl(TopCentred(area, kW, kH), GalleryPlugin::kScene, BoxText(), BareStyle(), 0));
    // Only entries 0 to 2 get names, so value 4 in the second cell picks an entry with none.
    g->SetEntryName(0, "Intro");
    g->SetEntryName(1, "Verse");
    g->SetEntryName(2, "Chorus");
    // Set before Open; value 2 picks the entry named Chorus.
    cell.Plug().SetParamFromHost(GalleryPlugin::kScene, value);
    cell.Open();
    // Returns the control so the interactive cells can aim their clicks at its rectangle.
    return g;
  };
  panel.cells.emplace_back("named entry", 130.f, kCellH,
                           [group](Cell& cell, const IRECT& area) { group(cell, area, 2.); });
  panel.cells.emplace_back("entry without a name", 130.f, kCellH,
                           [group](Cell& cell, const IRECT& area) { group(cell, area, 4.); });
  panel.cells.emplace_back("click: names menu", 130.f, kCellH,
                           [group](Cell& cell, const IRECT& area)
                           {
                             const IRECT r = group(cell, area, 2.)->GetRECT();
                             // A left click opens the names menu, and item 4 is hovered so it
                             // shows highlighted.
                             cell.Click(r.MW(), r.MH());
                             cell.HoverMenuItem(4);
                           });
  panel.cells.emplace_back("right-click: Edit menu", 130.f, kCellH,
                           [group](Cell& cell, const IRECT& area)
                           {
                             const IRECT r = group(cell, area, 2.)->GetRECT();
                             // A right-click opens the Edit menu instead; item 0 is hovered but
                             // not chosen.
                             cell.RightClick(r.MW(), r.MH());
                             cell.HoverMenuItem(0);
                           });
  panel.cells.emplace_back("Edit: naming the entry", 130.f, kCellH,
                           [group](Cell& cell, const IRECT& area)
                           {
                             const IRECT r = group(cell, area, 2.)->GetRECT();
                             cell.RightClick(r.MW(), r.MH());
                             // Choosing item 0 opens text entry for the entry's name, and the
                             // typed Bridge replaces the selected text.
                             cell.ChooseMenuItem(0);
                             cell.Type("Bridge");
                           });
  return panel;
}

GallerySheet::Panel GalleryLibrary::Graphs()
{
  GallerySheet::Panel panel{"ZVGraphDisplay", "curve on a linear or log-frequency axis", {}};
  auto style = []
  {
    IVStyle s = BareStyle();
    s.colorSpec.mColors[kBG] = IColor(255, 24, 24, 30);
    // Alpha 120 makes the fill under the curve see-through over the dark background.
    s.colorSpec.mColors[kFG] = IColor(120, 255, 170, 40);
    s.colorSpec.mColors[kFR] = IColor(255, 70, 70, 84);
    s.colorSpec.mColors[kHL] = IColor(255, 90, 200, 255);
    s.labelText = IText(10.f, IColor(255, 190, 190, 200), nullptr, EAlign::Center, EVAlign::Middle);
    return s;
  };
  panel.cells.emplace_back("log frequency, dB, grid, markers, fill", 340.f, 220.f,
                           [style](Cell& cell, const IRECT& area)
                           {
                             // A 256-point curve drawn 4 px in from the area, with x from 0 to
                             // 20000 and y from −48 to 12.
                             auto* g = cell.Attach(new ZVGraphDisplay(area.GetPadded(-4.f), 256, 0.f, 20000.f,
                                                                      -48.f, 12.f, true, true, true, style(),
                                                                      true));
                             g->SetSampleRate(44100);
                             std::vector<double> gains(256);
                             for (size_t i = 0; i < gains.size(); ++i)
                             {
                               // A resonant low-pass at 2 kHz.
                               const double r = static_cast<double>(i) * (44100. / 512.) / 2000.;
                               // This is the magnitude of a second-order low-pass: 1 at r = 0,
                               // rising at r = 1 to 1/√0.126, about 2.8, the resonant peak.
                               gains[i] = 1. / std::sqrt((1. - r * r) * (1. - r * r) + 0.126 * r * r);
                             }
                             g->SetValues(gains.data(), false);
                             g->AddHorizontalMarker(-12.f);
                             g->AddHorizontalMarker(-36.f);
                           });
  panel.cells.emplace_back("linear, x and y markers, frame", 240.f, 220.f,
                           [style](Cell& cell, const IRECT& area)
                           {
                             IVStyle s = style();
                             s.drawFrame = true;
                             s.colorSpec.mColors[kFG] = IColor(255, 255, 170, 40);
                             auto* g = cell.Attach(new ZVGraphDisplay(area.GetPadded(-4.f), 9, 0.f, 8.f, 0.f,
                                                                      10.f, true, true, false, s, false));
                             // Nine values, one for each x from 0 to 8, all within the 0 to 10 y
                             // range.
                             const double values[9] = {1., 4., 3., 7.5, 6., 9., 8.5, 5., 2.};
                             g->SetValues(values, true);
                             g->AddVerticalMarker(4.f);
                             g->AddHorizontalMarker(2.f);
                           });
  return panel;
}

GallerySheet::Panel GalleryLibrary::BarMeters()
{
  GallerySheet::Panel panel{"ZVMeter", "level meter in dB: zones, fall, held peak", {}};
  constexpr float kCellW = 70.f, kCellH = 246.f, kW = 40.f;
  // The scale's bottom label hangs below the meter.
  auto meter = [](Cell& cell, const IRECT& area, float lo, bool scale)
  {
    // The meter's height is the area less 26 px, set 8 px down. In a 246 px cell the area is 226,
    // the meter 200, and 18 px stay free below for the bottom label.
    const IRECT r = TopCentred(area, kW, area.H() - 26.f, 8.f);
    // The meter spans lo up to 0 dB; scale toggles the drawn marks and labels.
    return cell.Attach(new ZVMeter(r, MeterStyle(), lo, 0.f, scale));
  };
  panel.cells.emplace_back("falling", kCellW, kCellH,
                           [meter](Cell& cell, const IRECT& area)
                           { RiseThenFall(cell, *meter(cell, area, -60.f, true), -3., -40., 12); });
  panel.cells.emplace_back("no scale", kCellW, kCellH,
                           [meter](Cell& cell, const IRECT& area)
                           { Steady(cell, *meter(cell, area, -60.f, false), -2.); });
  panel.cells.emplace_back("reversed", kCellW, kCellH,
                           [meter](Cell& cell, const IRECT& area)
                           {
                             // A narrower −24 to 0 dB range, with marks set at each labelled step.
                             ZVMeter* m = meter(cell, area, -24.f, true);
                             m->SetReversed(true);
                             m->SetMarks({0., -3., -6., -12., -18., -24.});
                             Steady(cell, *m, -9.);
                           });
  panel.cells.emplace_back("disabled", kCellW, kCellH,
                           [meter](Cell& cell, const IRECT& area)
                           {
                             ZVMeter* m = meter(cell, area, -60.f, true);
                             // Levels are fed before disabling, so the disabled look is drawn over
                             // a meter that holds a reading.
                             Steady(cell, *m, -20.);
                             m->SetDisabled(true);
                           });
  return panel;
}

GallerySheet::Panel GalleryLibrary::RadialMeters()
{
  GallerySheet::Panel panel{"ZVMeterRadial", "the bar meter as a fan", {}};
  constexpr float kCellW = 130.f, kCellH = 246.f;
  const std::vector<double> marks{0., -6., -12., -24., -36., -48.};
  auto meter = [](Cell& cell, const IRECT& area, bool pivotLeft)
  {
    // Fills the area less 8 px on each side, spanning −60 to 0 dB with its scale on.
    auto* m = cell.Attach(new ZVMeterRadial(area.GetPadded(-8.f), MeterStyle(), -60.f, 0.f, true));
    m->SetPivotLeft(pivotLeft);
    return m;
  };
  panel.cells.emplace_back("pivot right, falling", kCellW, kCellH,
                           [meter, marks](Cell& cell, const IRECT& area)
                           {
                             ZVMeterRadial* m = meter(cell, area, false);
                             m->SetMarks(marks);
                             RiseThenFall(cell, *m, -4., -40., 12);
                           });
  panel.cells.emplace_back("pivot left, reversed", kCellW, kCellH,
                           [meter, marks](Cell& cell, const IRECT& area)
                           {
                             ZVMeterRadial* m = meter(cell, area, true);
                             m->SetReversed(true);
                             m->SetMarks(marks);
                             Steady(cell, *m, -15.);
                           });
  return panel;
}

GallerySheet::Panel GalleryLibrary::VUMeters()
{
  GallerySheet::Panel panel{"ZVUMeter", "two channels, held lengths, clip flash", {}, 1};
  constexpr float kCellW = 250.f, kCellH = 108.f;
  auto meter = [](Cell& cell, const IRECT& area)
  {
    // Padded 6 px in from the area, with explicit normal and over colours for both bars.
    auto* m = cell.Attach(new ZVUMeter(area.GetPadded(-6.f), MeterStyle()));
    m->SetColor(IColor(255, 0, 170, 60));
    m->SetOverColor(IColor(255, 235, 45, 35));
    return m;
  };
  panel.cells.emplace_back("falling, held lengths ahead", kCellW, kCellH,
                           [meter](Cell& cell, const IRECT& area)
                           {
                             ZVUMeter* m = meter(cell, area);
                             for (int frame = 0; frame < 45; ++frame)
                             {
                               // Forty frames at the high levels, then five at the low ones; the
                               // last of those is followed by the sheet's full draw.
                               m->SetLevel(0, frame < 40 ? 1.0 : 0.3);
                               m->SetLevel(1, frame < 40 ? 1.3 : 0.5);
                               cell.Frame();
                             }
                           });
  panel.cells.emplace_back("over 0 dB, clip flash", kCellW, kCellH,
                           [meter](Cell& cell, const IRECT& area)
                           {
                             ZVUMeter* m = meter(cell, area);
                             for (int frame = 0; frame < 60; ++frame)
                             {
                               m->SetLevel(0, 1.25);
                               m->SetLevel(1, 0.6);
                               // Clip is set at frame 55, so frames 55 to 59 and the sheet's full
                               // draw all come after it.
                               if (frame == 55)
                                 m->SetClip();
                               cell.Frame();
                             }
                           });
  return panel;
}
