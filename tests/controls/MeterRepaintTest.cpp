#include "MeterFixture.h"
#include "ZVMeter.h"
#include "ZVMeterRadial.h"
#include "ZVUMeter.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace iplug::igraphics;

namespace
{
/** The meters draw labels past their bounds: partial frames must repaint and clear them as whole frames do.
 */
class MeterRepaintTest : public MeterFixture
{
protected:
  /** The largest channel difference between the frame a change leaves and a whole frame drawn after it. */
  int PartialAgainstWhole(const std::function<void()>& change)
  {
    change();
    EXPECT_TRUE(ui->Draw());
    const std::vector<IColor> partial = Frame();
    ui->Draw(true);
    const std::vector<IColor> whole = Frame();
    int worst = 0;
    for (size_t i = 0; i < whole.size(); ++i)
      worst = std::max({worst, std::abs(partial[i].A - whole[i].A), std::abs(partial[i].R - whole[i].R),
                        std::abs(partial[i].G - whole[i].G), std::abs(partial[i].B - whole[i].B)});
    return worst;
  }

  static IVStyle BigLabels()
  {
    IVStyle style = MeterStyle();
    style.labelText.mSize = 16.f;
    return style;
  }

  /** Lit pixels (not the surface's black) inside r. */
  int InkIn(const IRECT& r) const
  {
    int n = 0;
    for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
      for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
        n += !(ui->GetPixel(x, y) == kBase);
    return n;
  }
};

struct Case
{
  const char* what;
  std::function<IControl*(const IRECT&)> make;
  IRECT bounds;
  IRECT spill;     // where the meter draws past its bounds
  IRECT neighbour; // its repaint area meets the spill, but lies too far for the meter itself to be drawn
};

} // namespace

TEST_F(MeterRepaintTest, PartialFramesRepaintAndClearWhatTheMetersDrawPastTheirBounds)
{
  const IRECT bar(40, 40, 80, 340);
  const IRECT below(40, 346, 80, 380); // 6 pixels under the bottom edge, over the lower rows of a label
  const Case cases[] = {
      {"bar meter, automatic scale: the bottom label",
       [](const IRECT& r) { return new ZVMeter(r, MeterStyle(), -60, 0, true); }, bar,
       IRECT(40, 340, 80, 350), below},
      {"bar meter, a mark at the bottom edge",
       [](const IRECT& r)
       {
         auto* m = new ZVMeter(r, MeterStyle(), -60, 0, true);
         m->SetMarks({-6., -60.});
         return m;
       },
       bar, IRECT(40, 340, 80, 350), below},
      {"radial meter, a mark at the bottom end",
       [](const IRECT& r)
       {
         auto* m = new ZVMeterRadial(r, MeterStyle(), -60, 0, true);
         m->SetMarks({-6., -60.});
         return m;
       },
       bar, IRECT(40, 340, 80, 350), below},
      {"narrow VU meter: the -20 number past the left edge",
       [](const IRECT& r) { return new ZVUMeter(r, BigLabels()); }, IRECT(60, 40, 120, 140),
       IRECT(50, 80, 60, 100), IRECT(10, 40, 55, 140)},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    NewSurface(160, 400);
    IControl* meter = Attach(c.make(c.bounds));
    if (auto* m = dynamic_cast<ZVMeter*>(meter))
      m->SetLevel(-20.);
    if (auto* m = dynamic_cast<ZVUMeter*>(meter))
      m->SetLevel(0, 0.5);
    IControl* neighbour = Attach(
        new SketchControl(c.neighbour, [&c](IGraphics& g) { g.FillRect(kTick, c.neighbour.GetPadded(-8)); }));
    for (int frame = 0; frame < 600; ++frame) // levels settled, peaks released: every frame alike
      ui->Draw(true);
    ASSERT_GT(InkIn(c.spill), 0);

    EXPECT_EQ(PartialAgainstWhole([&] { neighbour->SetDirty(false); }), 0);
    // Moved up: the labels go with it, and nothing stays where they were.
    EXPECT_EQ(PartialAgainstWhole([&] { meter->SetRECT(c.bounds.GetTranslated(0, -30)); }), 0);
    // Hidden: the labels go too.
    EXPECT_EQ(PartialAgainstWhole([&] { meter->Hide(true); }), 0);
    EXPECT_EQ(InkIn(c.spill), 0);
  }
}
