#include "EditorFixture.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace iplug::igraphics;

namespace
{

uint32_t Packed(const IColor& c)
{
  return static_cast<uint32_t>(c.A) << 24 | static_cast<uint32_t>(c.R) << 16 |
         static_cast<uint32_t>(c.G) << 8 | static_cast<uint32_t>(c.B);
}

/** Success when the last frame equals a full redraw of the same state, pixel for pixel (the full redraw is
 * left in the image). */
::testing::AssertionResult SameAsAFullRedraw(IGraphics& g)
{
  const int w = g.ImageWidth(), h = g.ImageHeight();
  std::vector<uint32_t> pieces;
  pieces.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pieces.push_back(Packed(g.GetPixel(x, y)));
  g.Draw(true);
  if (g.ImageWidth() != w || g.ImageHeight() != h)
    return ::testing::AssertionFailure() << "the frame changed size";
  int differing = 0;
  std::ostringstream first;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      const uint32_t whole = Packed(g.GetPixel(x, y)), piece = pieces[static_cast<size_t>(y) * w + x];
      if (whole != piece && differing++ == 0)
        first << " first at (" << x << ", " << y << "): " << std::hex << piece << " instead of " << whole;
    }
  if (differing == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ;" << first.str();
}

class RepaintTest : public EditorFixture
{
protected:
  /** One idle tick with these spring peaks: the plug-in's, then the editor's. */
  void Tick(double p0, double p1, double p2)
  {
    plug.mPeaks[0].store(p0);
    plug.mPeaks[1].store(p1);
    plug.mPeaks[2].store(p2);
    editor.OnTimer();
  }

  /** A drag with the left button as the X11 window reports it: the pointer moves in ten steps of window
   * pixels, each turned into design coordinates at the scale in force when it arrives. */
  void DragInWindowPixels(float x1, float y1, float x2, float y2)
  {
    const IMouseMod left(true);
    float scale = ui->GetDrawScale();
    float lastX = x1 / scale, lastY = y1 / scale;
    ui->OnMouseDown(lastX, lastY, left);
    for (int i = 1; i <= 10; ++i)
    {
      scale = ui->GetDrawScale();
      const float x = (x1 + (x2 - x1) * static_cast<float>(i) / 10.f) / scale;
      const float y = (y1 + (y2 - y1) * static_cast<float>(i) / 10.f) / scale;
      ui->OnMouseDrag(x, y, x - lastX, y - lastY, left);
      lastX = x;
      lastY = y;
    }
    ui->OnMouseUp(lastX, lastY, left);
  }
};

} // namespace

// Repaint regions cover whole device pixels: a frame built from partial repaints equals one drawn at once.
TEST_F(RepaintTest, PartialRepaintsAtAnyScaleGiveTheFrameAFullRedrawGives)
{
  struct Change
  {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"three springs playing",
       [&]
       {
         plug.SendParameterValueFromUI(kSpringsNumber, 1.0);
         Tick(0.5, 0.25, 0.1);
       }},
      {"a knob moved by the host", [&] { plug.SendParameterValueFromAPI(kTime, 0.83, true); }},
      {"two knobs at once",
       [&]
       {
         plug.SendParameterValueFromAPI(kDecay, 0.1, true);
         plug.SendParameterValueFromAPI(kDryWet, 0.9, true);
       }},
      {"one spring lit",
       [&]
       {
         plug.SendParameterValueFromUI(kSpringsNumber, 0.0);
         Tick(0.7, 0.0, 0.0);
       }},
      {"hover over the springs caption", [&] { ui->OnMouseOver(164.f, 470.f, IMouseMod()); }},
      {"hover over the corner handle", [&] { ui->OnMouseOver(792.f, 592.f, IMouseMod()); }},
  };
  for (float scale : {0.75f, 1.5f, 2.f})
  {
    SCOPED_TRACE(scale);
    ui->SetDrawScale(scale);
    ui->Draw();
    for (const Change& change : changes)
    {
      change.apply();
      ui->Draw();
      EXPECT_TRUE(SameAsAFullRedraw(*ui)) << change.what;
    }
  }
}

// The corner handle dragged from (792, 592) to (1192, 892) in window pixels leaves a window of 1205 x 904.
// The springs panel's frame runs down through x = 461 to 464 there and the panel is dark at row 99; with the
// springs playing, repaints of the pictures must leave both whole, also after closing and reopening.
TEST_F(RepaintTest, NoSeamCrossesTheSpringsPanelAfterTheCornerHandleScalesTheEditor)
{
  plug.SendParameterValueFromUI(kSpringsNumber, 1.0);
  DragInWindowPixels(792.f, 592.f, 1192.f, 892.f);
  ASSERT_EQ(ui->WindowWidth(), 1205);
  ASSERT_EQ(ui->WindowHeight(), 904);
  const IColor frameGrey(255, 70, 70, 70);
  const IColor panel(255, 32, 32, 32);
  for (int reopened = 0; reopened < 2; ++reopened)
  {
    SCOPED_TRACE(reopened ? "reopened" : "first opening");
    for (int tick = 0; tick < 4; ++tick)
      Tick(0.2 * tick, 0.3, 0.05 * tick);
    for (int x : {462, 463})
      EXPECT_EQ(ui->GetPixel(x, 400), frameGrey) << x;
    EXPECT_EQ(ui->GetPixel(200, 99), panel);
    EXPECT_TRUE(SameAsAFullRedraw(*ui));
    Close();
    Open();
    ASSERT_EQ(ui->WindowWidth(), 1205);
  }
}
