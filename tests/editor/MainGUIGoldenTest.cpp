#include "../support/GoldenImage.h"
#include "EditorFixture.h"

#include <string>

namespace
{
class GoldenTest : public EditorFixture
{
};

// Per-channel difference allowed between a rendering and the golden picture (font rasterising and blur
// rounding may move a few levels).
constexpr int kTolerance = 6;
// Pixels allowed beyond that, out of 480000 (anti-aliased edges of text).
constexpr int kOutliers = 200;
} // namespace

TEST_F(GoldenTest, TheWholeEditorMatchesItsGoldenPicture)
{
  // Three springs: the first fully lit, the second half lit, the third dark.
  plug.SendParameterValueFromUI(kSpringsNumber, 1.0);
  plug.mPeaks[0].store(0.5);
  plug.mPeaks[1].store(0.25);
  plug.mPeaks[2].store(0.0);
  plug.OnIdle();
  ui->Draw(true);

  // The golden picture is of the editor at its default size.
  ASSERT_EQ(ui->ImageWidth(), 800);
  ASSERT_EQ(ui->ImageHeight(), 600);
  EXPECT_TRUE(vctest::MatchesGolden(*ui, std::string(VC_EDITOR_TEST_DIR) + "/golden/editor-800x600.png",
                                    kTolerance, kOutliers));
}
