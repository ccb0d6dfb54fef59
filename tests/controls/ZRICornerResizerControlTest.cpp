/*
 * These tests cover the corner resizer handle on an 800 x 600 editor drawn at 60 frames per second
 * and scale 1, attached in Scale mode. The fixture replaces ControlsFixture's ui with its own
 * surface and hands it to plug before attaching the resizer. ExpectTriangle redraws and samples
 * points given in design coordinates, multiplied by the current draw scale, so the same check
 * still holds after a drag has enlarged the scale.
 */
#include "ZRICornerResizerControl.h"
#include "ControlsFixture.h"

using namespace iplug::igraphics;

namespace
{
// The handle over the surface's black base.
const IColor kBase(255, 0, 0, 0);
// The expected triangle pixel: amber at alpha 128 composited over the black base.
const IColor kAmber = Over(IColor(128, 255, 205, 67), kBase);

class CornerTest : public ControlsFixture
{
protected:
  CornerTest()
  {
    ui = std::make_unique<IGraphicsHeadless>(plug, 800, 600, 60, 1.f);
    plug.SetUI(ui.get(), ui.get());
    corner = new ZRICornerResizerControl(IRECT(0, 0, 800, 600), 20.f);
    ui->AttachCornerResizer(corner, EUIResizerMode::Scale, false);
  }

  // Pixels well inside the triangle near its three corners, and pixels on either side of its diagonal from
  // (781, 599) to (799, 581), in design coordinates.
  void ExpectTriangle()
  {
    ui->Draw(true);
    const float s = ui->GetDrawScale();
    auto at = [&](float x, float y)
    { return ui->GetPixel(static_cast<int>(x * s), static_cast<int>(y * s)); };
    EXPECT_TRUE(ColorNear(at(784.f, 598.f), kAmber));
    EXPECT_TRUE(ColorNear(at(798.f, 583.f), kAmber));
    EXPECT_TRUE(ColorNear(at(797.f, 597.f), kAmber));
    EXPECT_TRUE(ColorNear(at(790.f, 593.f), kAmber));
    // The diagonal is the line x + y = 1380. The four amber points lie below it (784 + 598 = 1382,
    // 790 + 593 = 1383), while these two lie above it (790 + 586 = 1376, 783 + 583 = 1366) and
    // keep the base.
    EXPECT_EQ(at(790.f, 586.f), kBase);
    EXPECT_EQ(at(783.f, 583.f), kBase);
  }

  ZRICornerResizerControl* corner = nullptr;
};
} // namespace

TEST_F(CornerTest, SitsOneCornerSquareInsideTheEditor)
{
  // Built over the whole editor, the handle ends at 781..799 by 581..599, one pixel short of each
  // edge.
  EXPECT_EQ(corner->GetRECT(), IRECT(781, 581, 799, 599));
}

TEST_F(CornerTest, DrawsTheSameAmberTriangleWhenIdleHoveredAndDragged)
{
  ExpectTriangle();

  ui->EnableMouseOver(true);
  ui->OnMouseOver(795.f, 595.f, IMouseMod());
  ExpectTriangle();

  ui->OnMouseDown(795.f, 595.f, IMouseMod(true));
  ui->OnMouseDrag(875.f, 655.f, 80.f, 60.f, IMouseMod(true));
  // The drag of (80, 60) must actually scale the editor up before the triangle is checked again,
  // so the check covers a scaled surface.
  EXPECT_GT(ui->GetDrawScale(), 1.f);
  ExpectTriangle();
  ui->OnMouseUp(875.f, 655.f, IMouseMod(true));
}
