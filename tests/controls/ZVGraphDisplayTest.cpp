#include "ZVGraphDisplay.h"
#include "../support/GoldenImage.h"
#include "ControlsFixture.h"

#include <cmath>
#include <limits>
#include <new>

using namespace iplug::igraphics;

namespace
{
using Kind = ZVGraphDisplay::GridElement::EKind;

const IColor kBackground(255, 10, 10, 10);
const IColor kCurve(255, 220, 200, 40);
const IColor kGrid(255, 90, 90, 90);
const IColor kMarker(255, 230, 40, 40);
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Label text size 14: the plot area of a control at (0, 0, 300, 228) is (28, 0, 272, 200).
IVStyle GraphStyle()
{
  IVStyle s = InvisibleStyle();
  s.drawFrame = false;
  s.colorSpec[kBG] = kBackground;
  s.colorSpec[kFG] = kCurve;
  s.colorSpec[kFR] = kGrid;
  s.colorSpec[kHL] = kMarker;
  s.labelText = IText(14.f, IColor(255, 250, 250, 250), nullptr, EAlign::Center, EVAlign::Middle);
  return s;
}

/** A 1-pixel line on a whole coordinate covers the two pixels beside it by half. */
IColor HalfOver(const IColor& c, const IColor& bg)
{
  return Over(IColor(128, c.R, c.G, c.B), bg);
}

struct Options
{
  int points = 5;
  float xMin = 0.f, xMax = 10.f, yMin = -60.f, yMax = 0.f;
  bool vGrid = false, hGrid = false, log = false, fill = false;
  IRECT bounds{0, 0, 300, 228};
  IVStyle style = GraphStyle();
};

class GraphTest : public ControlsFixture
{
protected:
  GraphTest()
  {
    ui = std::make_unique<IGraphicsHeadless>(plug, 300, 240, 60, 1.f);
    plug.SetUI(ui.get(), ui.get());
  }

  ZVGraphDisplay* AttachGraph(const Options& o = Options())
  {
    return Attach(new ZVGraphDisplay(o.bounds, o.points, o.xMin, o.xMax, o.yMin, o.yMax, o.vGrid, o.hGrid,
                                     o.log, o.style, o.fill));
  }

  static std::vector<float> Heights(const ZVGraphDisplay& g)
  {
    return {g.GetYValues(), g.GetYValues() + g.NumPoints()};
  }

  /** The lines of one colour, as (x1, y1, x2, y2), in drawing order. */
  static std::vector<std::array<float, 4>> Lines(const ZVGraphDisplay& g, int colorIdx)
  {
    std::vector<std::array<float, 4>> lines;
    for (const auto& e : g.GridElements())
      if (e.kind == Kind::Line && e.colorIdx == colorIdx)
        lines.push_back({e.x1, e.y1, e.x2, e.y2});
    return lines;
  }

  static std::vector<std::string> Labels(const ZVGraphDisplay& g)
  {
    std::vector<std::string> labels;
    for (const auto& e : g.GridElements())
      if (e.kind == Kind::Label)
        labels.push_back(e.text);
    return labels;
  }

  IColor At(int x, int y) const { return ui->GetPixel(x, y); }
};
} // namespace

TEST_F(GraphTest, ValuesBecomeHeightsInTheYRange)
{
  struct Case
  {
    const char* what;
    double value;
    bool linear;
    double height;
  };
  const Case cases[] = {
      {"linear in range", -30., true, 0.5},
      {"linear below: bottom edge", -80., true, 0.},
      {"linear above: kept above the top", 6., true, 1.1},
      {"0 dB", 1., false, 1.},
      {"-6.02 dB", 0.5, false, 0.89966},
      {"a negative amplitude reads as its magnitude", -0.5, false, 0.89966},
      {"silence: minus infinity on the bottom edge", 0., false, 0.},
      {"-80 dB, below the range", 0.0001, false, 0.},
      {"+20 dB", 10., false, 4. / 3.},
  };
  Options o;
  o.points = 1;
  auto* graph = AttachGraph(o);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    graph->SetValues(&c.value, c.linear);
    EXPECT_NEAR(graph->GetYValues()[0], c.height, 1e-5);
  }
  // Values that are not numbers stay so (the drawing leaves such points out); infinity is above the top.
  graph->SetValues(&kNaN, true);
  EXPECT_TRUE(std::isnan(graph->GetYValues()[0]));
  graph->SetValues(&kNaN, false);
  EXPECT_TRUE(std::isnan(graph->GetYValues()[0]));
  graph->SetValues(&kInf, false);
  EXPECT_EQ(graph->GetYValues()[0], std::numeric_limits<float>::infinity());
  const double huge = 1e300; // beyond float: infinite, as the hardware narrows it
  graph->SetValues(&huge, true);
  EXPECT_EQ(graph->GetYValues()[0], std::numeric_limits<float>::infinity());
  const double deep = -1e300;
  graph->SetValues(&deep, true);
  EXPECT_EQ(graph->GetYValues()[0], 0.f);
}

TEST_F(GraphTest, SetValuesReadsExactlyTheNumberOfPointsAndRedraws)
{
  auto* graph = AttachGraph();
  ui->Draw(true);
  // Heap arrays of exactly the count: a read past the end would be caught by the sanitized build.
  auto five = std::make_unique<double[]>(5);
  for (int i = 0; i < 5; ++i)
    five[static_cast<size_t>(i)] = -60. + 15. * i;
  graph->SetValues(five.get(), true);
  EXPECT_TRUE(graph->IsDirty());
  EXPECT_EQ(Heights(*graph), (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f, 1.f}));

  graph->SetNumPoints(2);
  auto two = std::make_unique<double[]>(2);
  two[0] = -30.;
  two[1] = 0.;
  graph->SetValues(two.get(), true);
  EXPECT_EQ(Heights(*graph), (std::vector<float>{0.5f, 1.f}));

  // No array: nothing changes.
  ui->Draw();
  graph->SetValues(nullptr, true);
  EXPECT_EQ(Heights(*graph), (std::vector<float>{0.5f, 1.f}));
}

TEST_F(GraphTest, SetNumPointsReplacesBothArraysWithZeros)
{
  auto* graph = AttachGraph();
  const double values[5] = {0., 0., 0., 0., 0.};
  graph->SetValues(values, true);
  graph->SetNumPoints(5); // the same count still starts again from the bottom
  EXPECT_EQ(Heights(*graph), std::vector<float>(5, 0.f));
  graph->SetNumPoints(0);
  EXPECT_EQ(graph->NumPoints(), 0);
  ui->Draw(true); // nothing to plot, and no first height to read

  // A negative count cannot be allocated: the failure propagates and the control is left without points.
  graph->SetNumPoints(3);
  EXPECT_THROW(graph->SetNumPoints(-1), std::bad_alloc);
  EXPECT_EQ(graph->NumPoints(), 0);
  graph->SetValues(values, true);
  ui->Draw(true);
  EXPECT_THROW(ZVGraphDisplay(IRECT(0, 0, 10, 10), -5, 0, 1, 0, 1, false, false, false, GraphStyle(), false),
               std::bad_array_new_length);
}

TEST_F(GraphTest, MarkersAreKeptOnceAndInOrder)
{
  auto* graph = AttachGraph();
  ui->Draw(true);
  graph->AddVerticalMarker(1000.f);
  graph->AddVerticalMarker(200.f);
  graph->AddVerticalMarker(1000.f);
  graph->AddVerticalMarker(300.f);
  EXPECT_EQ(graph->GetVerticalMarkers(), (std::vector<double>{1000., 200., 300.}));
  graph->RemoveVerticalMarker(1000.f);
  EXPECT_EQ(graph->GetVerticalMarkers(), (std::vector<double>{200., 300.}));
  graph->RemoveVerticalMarker(50.f); // not there: nothing
  EXPECT_EQ(graph->GetVerticalMarkers(), (std::vector<double>{200., 300.}));

  // Markers that are not finite have no place on an axis (and a NaN could never be removed).
  graph->AddHorizontalMarker(-6.f);
  graph->AddHorizontalMarker(std::numeric_limits<float>::quiet_NaN());
  graph->AddHorizontalMarker(std::numeric_limits<float>::infinity());
  EXPECT_EQ(graph->GetHorizontalMarkers(), std::vector<double>{-6.});

  graph->ClearVerticalMarkers();
  graph->ClearHorizontalMarkers();
  EXPECT_TRUE(graph->GetVerticalMarkers().empty());
  EXPECT_TRUE(graph->GetHorizontalMarkers().empty());
  // None of these asks for a redraw.
  EXPECT_FALSE(graph->IsDirty());
}

TEST_F(GraphTest, PlotAreaLeavesRoomForTheLabels)
{
  Options o;
  o.bounds = IRECT(0, 0, 300, 200);
  EXPECT_EQ(AttachGraph(o)->GetPlotRect(), IRECT(28, 0, 272, 172));
  o.bounds = IRECT(10, 20, 110, 120);
  o.style.labelText.mSize = 10.f;
  EXPECT_EQ(AttachGraph(o)->GetPlotRect(), IRECT(30, 20, 90, 100));
}

TEST_F(GraphTest, PointsArePlacedOnTheAxisAtEveryDrawing)
{
  Options o;
  o.points = 512;
  o.log = true;
  o.xMax = 20000.f;
  auto* graph = AttachGraph(o);
  graph->SetSampleRate(44100); // 43 Hz per point (whole hertz)
  ui->Draw(true);
  const float* x = graph->GetXValues();
  EXPECT_EQ(x[0], -std::numeric_limits<float>::infinity());
  EXPECT_NEAR(x[1], 0.1919, 1e-4);
  EXPECT_NEAR(x[232], (std::log(232. * 43.) - std::log(10.)) / (std::log(20000.) - std::log(10.)), 1e-5);

  // The linear axis spreads the points evenly whatever the x range.
  o = Options();
  graph = AttachGraph(o);
  ui->Draw(true);
  EXPECT_EQ(std::vector<float>(graph->GetXValues(), graph->GetXValues() + 5),
            (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f, 1.f}));
  o.points = 1;
  graph = AttachGraph(o);
  ui->Draw(true);
  EXPECT_TRUE(std::isnan(graph->GetXValues()[0]));
}

TEST_F(GraphTest, HorizontalGridLinesAndLabelsCountUnitsBelowTheTop)
{
  struct Case
  {
    float yMin, yMax;
    std::vector<float> ys;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // 200 / 60 pixels per unit is less than the label size plus 4: 200 / 18 gives 11 intervals.
      {-60.f,
       0.f,
       {0, 18, 36, 54, 72, 90, 109, 127, 145, 163, 181, 200},
       {"0", "5", "10", "16", "21", "27", "32", "38", "43", "49", "54", "59"}},
      // 20 pixels per unit: one line per unit.
      {0.f,
       10.f,
       {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200},
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.yMax - c.yMin);
    Options o;
    o.yMin = c.yMin;
    o.yMax = c.yMax;
    o.hGrid = true;
    auto* graph = AttachGraph(o);
    std::vector<float> ys;
    for (const auto& l : Lines(*graph, kFR))
    {
      EXPECT_EQ(l[0], 0.f); // across the whole control
      EXPECT_EQ(l[2], 300.f);
      ys.push_back(l[1]);
    }
    EXPECT_EQ(ys, c.ys);
    // Each label twice: in the left and in the right column.
    std::vector<std::string> twice;
    for (const auto& l : c.labels)
      twice.insert(twice.end(), {l, l});
    EXPECT_EQ(Labels(*graph), twice);
  }

  // A plot lower than a label and 4 pixels (here 10 high): one line at the top, labelled 0.
  Options o;
  o.hGrid = true;
  o.bounds = IRECT(0, 0, 300, 38);
  auto* low = AttachGraph(o);
  EXPECT_EQ(Lines(*low, kFR), (std::vector<std::array<float, 4>>{{0, 0, 300, 0}}));
  EXPECT_EQ(Labels(*low), (std::vector<std::string>{"0", "0"}));
}

TEST_F(GraphTest, LabelBoxesSitBesideThePlotBelowTheirLines)
{
  Options o;
  o.yMin = 0.f;
  o.yMax = 10.f;
  o.hGrid = true;
  auto* graph = AttachGraph(o);
  const auto elements = graph->GridElements();
  ASSERT_GE(elements.size(), 6u);
  // Line at y 20, then its labels in (0, 20, 28, 34) and (272, 20, 300, 34).
  EXPECT_EQ(elements[3].kind, Kind::Line);
  EXPECT_EQ(elements[4].text, "1");
  EXPECT_EQ((std::array<float, 4>{elements[4].x1, elements[4].y1, elements[4].x2, elements[4].y2}),
            (std::array<float, 4>{0, 20, 28, 34}));
  EXPECT_EQ((std::array<float, 4>{elements[5].x1, elements[5].y1, elements[5].x2, elements[5].y2}),
            (std::array<float, 4>{272, 20, 300, 34}));
}

TEST_F(GraphTest, FrequencyGridHasDecadesWithLabelsAndShortLinesBetween)
{
  Options o;
  o.log = true;
  o.vGrid = true;
  o.xMax = 20000.f;
  o.bounds = IRECT(0, 0, 300, 200); // plot area from x 28 to 272
  auto* graph = AttachGraph(o);

  std::vector<float> full, shortLines;
  for (const auto& l : Lines(*graph, kFR))
  {
    EXPECT_EQ(l[0], l[2]);
    EXPECT_EQ(l[1], 0.f);
    if (l[3] == 200.f)
      full.push_back(l[0]);
    else
    {
      EXPECT_EQ(l[3], 200.f - 1.5f * 14.f);
      shortLines.push_back(l[0]);
    }
  }
  EXPECT_EQ(full, (std::vector<float>{28, 102, 176, 250}));
  EXPECT_EQ(Labels(*graph), (std::vector<std::string>{"10", "100", "1000", "10000"}));
  // 20 .. 90, 200 .. 900, 2000 .. 9000 and, of the last decade begun, 20000 on the plot's right edge, 30000
  // and 40000 beside the labels; the rest of that decade (up to x 320) lies beyond the control: left out.
  ASSERT_EQ(shortLines.size(), 27u);
  EXPECT_EQ(shortLines[0], 50.f);
  EXPECT_EQ(shortLines[7], 99.f);
  EXPECT_EQ((std::vector<float>(shortLines.end() - 3, shortLines.end())),
            (std::vector<float>{272, 285, 294}));
  for (const auto& e : graph->GridElements())
  {
    if (e.kind == Kind::Label && e.text == "1000")
    {
      EXPECT_EQ((std::array<float, 4>{e.x1, e.y1, e.x2, e.y2}), (std::array<float, 4>{176, 172, 232, 200}));
    }
  }

  struct Case
  {
    float xMax;
    std::vector<std::string> decades;
  };
  const Case cases[] = {
      {500.f, {"10", "100"}}, // 500 reaches 90 but not 900
      {89.f, {"10"}},
      {-1.f, {}},
      {std::numeric_limits<float>::quiet_NaN(), {}},
      {std::numeric_limits<float>::infinity(),
       {"10", "100", "1000", "10000", "100000", "1000000", "10000000", "100000000"}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.xMax);
    graph->SetXMax(c.xMax);
    EXPECT_EQ(Labels(*graph), c.decades);
  }
}

TEST_F(GraphTest, LinearGridIsEvenlySpacedAndMarkersUseTheWholeWidth)
{
  Options o;
  o.vGrid = true;
  o.bounds = IRECT(0, 0, 300, 200);
  auto* graph = AttachGraph(o);
  graph->AddVerticalMarker(5.f);
  graph->AddVerticalMarker(-2.5f); // the magnitude counts
  std::vector<float> xs;
  for (const auto& l : Lines(*graph, kFR))
    xs.push_back(l[0]);
  EXPECT_EQ(xs, (std::vector<float>{28, 52, 76, 100, 124, 148, 172, 196, 220, 244, 268}));
  EXPECT_TRUE(Labels(*graph).empty());
  EXPECT_EQ(Lines(*graph, kHL), (std::vector<std::array<float, 4>>{{150, 0, 150, 172}, {75, 0, 75, 172}}));

  // Ranges that would space lines closer than a pixel, or not at all, give no lines but keep the markers.
  for (float xMax : {1000.f, 0.f, -10.f})
  {
    SCOPED_TRACE(xMax);
    graph->SetXMax(xMax);
    EXPECT_TRUE(Lines(*graph, kFR).empty());
  }
  graph->SetXMax(1000.f);
  EXPECT_EQ(Lines(*graph, kHL).size(), 2u);
  // On the logarithmic axis vertical markers are not drawn.
  o.log = true;
  o.xMax = 20000.f;
  graph = AttachGraph(o);
  graph->AddVerticalMarker(1000.f);
  EXPECT_TRUE(Lines(*graph, kHL).empty());
}

TEST_F(GraphTest, HorizontalMarkersUseTheControlsHeightAndNeedARange)
{
  Options o;
  o.hGrid = true;
  auto* graph = AttachGraph(o); // 228 high, range 60
  graph->AddHorizontalMarker(-15.f);
  graph->AddHorizontalMarker(-90.f); // below the control: left out
  EXPECT_EQ(Lines(*graph, kHL), (std::vector<std::array<float, 4>>{{28, 57, 272, 57}}));

  // Without a grid no markers; with a range narrower than a unit neither grid nor markers.
  graph = AttachGraph(o);
  graph->AddHorizontalMarker(-15.f);
  graph->SetYMax(-59.5f);
  EXPECT_TRUE(graph->GridElements().empty());
  o.hGrid = false;
  graph = AttachGraph(o);
  graph->AddHorizontalMarker(-15.f);
  EXPECT_TRUE(graph->GridElements().empty());
}

TEST_F(GraphTest, GridMarkersAndCurveAreDrawnWhereTheyLie)
{
  Options o;
  o.hGrid = true;
  o.vGrid = true;
  o.yMin = 0.f;
  o.yMax = 10.f; // grid lines every 20 pixels down from 0
  auto* graph = AttachGraph(o);
  graph->AddVerticalMarker(5.f);                 // x 150
  graph->AddHorizontalMarker(3.f);               // y trunc(228 x 0.3) = 68
  const double values[5] = {5., 5., 5., 5., 5.}; // height 0.5: y 100
  graph->SetValues(values, true);
  ui->Draw(true);

  // Grid lines at y 40 (and x 52, 76): half over the two pixels beside them.
  EXPECT_TRUE(ColorNear(At(64, 39), HalfOver(kGrid, kBackground), 3));
  EXPECT_TRUE(ColorNear(At(64, 40), HalfOver(kGrid, kBackground), 3));
  EXPECT_TRUE(ColorNear(At(75, 150), HalfOver(kGrid, kBackground), 3));
  EXPECT_EQ(At(64, 45), kBackground);
  // The marker lines, in the highlight colour.
  EXPECT_TRUE(ColorNear(At(150, 130), HalfOver(kMarker, kBackground), 3));
  EXPECT_TRUE(ColorNear(At(110, 67), HalfOver(kMarker, kBackground), 3));
  // The curve, 2 pixels thick, over the grid.
  EXPECT_EQ(At(64, 99), kCurve);
  EXPECT_EQ(At(64, 100), kCurve);
  EXPECT_EQ(At(64, 103), kBackground);
}

TEST_F(GraphTest, FillCoversThePlotBelowTheCurve)
{
  Options o;
  o.fill = true;
  o.points = 3;
  o.yMin = 0.f;
  o.yMax = 10.f;
  auto* graph = AttachGraph(o);           // plot (28, 0, 272, 200)
  const double values[3] = {5., 5., 2.5}; // y 100, 100, 150
  graph->SetValues(values, true);
  ui->Draw(true);
  EXPECT_EQ(At(100, 101), kCurve);
  EXPECT_EQ(At(100, 199), kCurve);
  EXPECT_EQ(At(100, 98), kBackground);
  EXPECT_EQ(At(100, 201), kBackground); // the fill stops at the plot's bottom
  EXPECT_EQ(At(20, 150), kBackground);  // and at its left edge
  // Along the falling half the edge follows the line from (150, 100) to (272, 150).
  EXPECT_EQ(At(211, 128), kCurve);
  EXPECT_EQ(At(211, 122), kBackground);
}

TEST_F(GraphTest, FrameRunsInsideTheControlsBounds)
{
  Options o;
  o.style.drawFrame = true;
  o.style.frameThickness = 2.f;
  o.bounds = IRECT(10, 10, 290, 230);
  AttachGraph(o);
  ui->Draw(true);
  EXPECT_EQ(At(10, 100), kGrid);
  EXPECT_EQ(At(11, 100), kGrid);
  EXPECT_EQ(At(12, 100), kBackground);
  EXPECT_EQ(At(150, 229), kGrid);
  EXPECT_EQ(At(9, 100), IColor(255, 0, 0, 0)); // nothing outside
}

TEST_F(GraphTest, CurveStaysInsideTheControlWhateverTheValues)
{
  // The graph starts 20 pixels below the surface's top; nothing it draws may land above it, and a frame
  // repainted around it alone must equal the whole frame drawn again.
  struct Case
  {
    const char* what;
    bool log;
    int sampleRate;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"above the range, and far above it", false, 0, {-30., 30., -30., 1e30, -30.}},
      {"not numbers and infinities", false, 0, {-30., kNaN, -30., kInf, -kInf}},
      {"points above the upper frequency", true, 44100, {-30., 0., 20., 20., 20.}},
      {"no sample rate yet: every point at 0 Hz", true, 0, {-30., -20., -10., 0., 10.}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    ui->RemoveAllControls();
    Options o;
    o.bounds = IRECT(20, 20, 280, 228);
    o.log = c.log;
    o.xMax = 5000.f;
    o.fill = true;
    o.hGrid = o.vGrid = true;
    auto* graph = AttachGraph(o);
    graph->SetSampleRate(c.sampleRate);
    ui->Draw(true);
    graph->SetValues(c.values.data(), true);
    ASSERT_TRUE(ui->Draw());
    const auto pieces = Frame();
    ui->Draw(true);
    EXPECT_TRUE(pieces == Frame());
    for (int y = 0; y < ui->ImageHeight(); ++y)
      for (int x = 0; x < ui->ImageWidth(); ++x)
        if (!IRECT(20, 20, 280, 228).Contains(float(x), float(y)))
          ASSERT_EQ(At(x, y), IColor(255, 0, 0, 0)) << x << "," << y;
  }
}

TEST_F(GraphTest, NotANumberLeavesItsPointOutOfTheCurve)
{
  Options o;
  o.yMin = 0.f;
  o.yMax = 10.f; // plot (28, 0, 272, 200)
  auto* graph = AttachGraph(o);
  const double values[5] = {5., 5., kNaN, 5., 5.}; // the line bridges x 150 at y 100
  graph->SetValues(values, true);
  ui->Draw(true);
  EXPECT_EQ(At(150, 99), kCurve);
  EXPECT_EQ(At(150, 100), kCurve);
  EXPECT_EQ(At(150, 90), kBackground);
}

TEST_F(GraphTest, EmptyAndOnePointGraphsDrawNoCurve)
{
  for (int points : {0, 1})
  {
    SCOPED_TRACE(points);
    ui->RemoveAllControls();
    Options o;
    o.points = points;
    auto* graph = AttachGraph(o);
    const double value = -30.;
    graph->SetValues(&value, true);
    ui->Draw(true);
    for (int y = 0; y < 228; y += 2)
      for (int x = 0; x < 300; x += 2)
        ASSERT_EQ(At(x, y), kBackground) << x << "," << y;
  }
}

TEST_F(GraphTest, GoldenStates)
{
  // Left: a filter's response on the frequency axis, in decibels, filled, with both grids and two level
  // markers. Right: a linear plot with both grids, x and y markers and a frame, not filled.
  NewSurface(560, 220);
  IVStyle style = GraphStyle();
  style.colorSpec[kBG] = IColor(255, 24, 24, 30);
  style.colorSpec[kFG] = IColor(120, 255, 170, 40);
  style.colorSpec[kFR] = IColor(255, 70, 70, 84);
  style.colorSpec[kHL] = IColor(255, 90, 200, 255);
  style.labelText = IText(10.f, IColor(255, 190, 190, 200), nullptr, EAlign::Center, EVAlign::Middle);

  auto* response = Attach(new ZVGraphDisplay(IRECT(10, 10, 330, 210), 256, 0.f, 20000.f, -48.f, 12.f, true,
                                             true, true, style, true));
  response->SetSampleRate(44100);
  std::vector<double> gains(256);
  for (size_t i = 0; i < gains.size(); ++i)
  {
    // A resonant low-pass at 2 kHz: +9 dB at the corner, falling 12 dB per octave above it.
    const double r = i * (44100 / 512) / 2000.;
    gains[i] = 1. / std::sqrt((1. - r * r) * (1. - r * r) + 0.126 * r * r);
  }
  response->SetValues(gains.data(), false);
  response->AddHorizontalMarker(-12.f);
  response->AddHorizontalMarker(-36.f);

  style.drawFrame = true;
  style.colorSpec[kFG] = IColor(255, 255, 170, 40);
  auto* linear = Attach(
      new ZVGraphDisplay(IRECT(350, 10, 550, 210), 9, 0.f, 8.f, 0.f, 10.f, true, true, false, style, false));
  const double values[9] = {1., 4., 3., 7.5, 6., 9., 8.5, 5., 2.};
  linear->SetValues(values, true);
  linear->AddVerticalMarker(4.f);
  linear->AddHorizontalMarker(2.f);

  ui->Draw(true);
  EXPECT_TRUE(vctest::MatchesGolden(*ui, GoldenPath("graph-states.png")));
}
