/*
 * Lays out and paints a message box inside the editor. At construction, caption and text are split
 * into lines and the box is sized and centred in the editor. Draw paints a dimming veil, the box,
 * each line and an OK button whose rectangle is kept in mOK. Finish passes a result to the
 * completion callback if one was given.
 */
#include "MessageBoxOverlay.h"

#include "IGraphics.h"

#include <algorithm>

namespace iplug
{
namespace igraphics
{

namespace
{
std::vector<std::string> SplitLines(const char* text)
{
  std::vector<std::string> lines;
  std::string line;
  // Null text counts as empty, and each newline ends a line, so "a\nb" gives two lines.
  for (const char* p = text ? text : ""; *p; ++p)
  {
    if (*p == '\n')
    {
      lines.push_back(line);
      line.clear();
    }
    else
      line.push_back(*p);
  }
  // A trailing newline adds no empty line, but empty input still gives one empty line: "a\n"
  // yields one line and "" yields one empty line.
  if (!line.empty() || lines.empty())
    lines.push_back(line);
  return lines;
}
} // namespace

MessageBoxOverlay::MessageBoxOverlay(const char* text, const char* caption,
                                     std::function<void(EMsgBoxResult)> completion, const IRECT& editor)
    : mCaptionLines(SplitLines(caption)), mTextLines(SplitLines(text)), mCompletion(std::move(completion)),
      mEditor(editor)
{
  // The height follows the line count; a null caption still counts as one empty line.
  const float lines = static_cast<float>(mCaptionLines.size() + mTextLines.size());
  // At most 360 wide, and kept 10 pixels inside each side edge of the editor.
  const float w = std::min(360.f, editor.W() - 20.f);
  // The height is 20 of padding, the lines plus half a line of gap, and 44 for the button, capped
  // at the editor height minus 20. For example, one caption line and one text line at a line
  // height of 18 give 20 + 45 + 44 = 109.
  const float h = std::min(editor.H() - 20.f, 20.f + kLineHeight * (lines + 0.5f) + 44.f);
  mBox =
      IRECT(editor.MW() - 0.5f * w, editor.MH() - 0.5f * h, editor.MW() + 0.5f * w, editor.MH() + 0.5f * h);
  // The OK button is 80 wide and 26 high, with its bottom 12 above the box's bottom edge.
  mOK = IRECT(mBox.MW() - 40.f, mBox.B - 38.f, mBox.MW() + 40.f, mBox.B - 12.f);
}

void MessageBoxOverlay::Finish(EMsgBoxResult result) const
{
  if (mCompletion)
    mCompletion(result);
}

void MessageBoxOverlay::Draw(IGraphics& g) const
{
  // Semi-transparent black over the whole editor dims whatever lies beneath the box.
  g.FillRect(IColor(120, 0, 0, 0), mEditor);
  g.FillRect(IColor(255, 240, 240, 240), mBox);
  g.DrawRect(IColor(255, 90, 90, 90), mBox);
  const IText captionText(15.f, COLOR_BLACK, DEFAULT_FONT, EAlign::Center, EVAlign::Middle);
  const IText bodyText(14.f, IColor(255, 40, 40, 40), DEFAULT_FONT, EAlign::Center, EVAlign::Middle);
  // Lines stack downward from 10 below the box top, each kLineHeight high.
  float t = mBox.T + 10.f;
  for (const std::string& line : mCaptionLines)
  {
    g.DrawText(captionText, line.c_str(), IRECT(mBox.L + 10.f, t, mBox.R - 10.f, t + kLineHeight));
    t += kLineHeight;
  }
  // Half a line of space separates the caption from the text, matching the 0.5 in the height.
  t += 0.5f * kLineHeight;
  for (const std::string& line : mTextLines)
  {
    g.DrawText(bodyText, line.c_str(), IRECT(mBox.L + 10.f, t, mBox.R - 10.f, t + kLineHeight));
    t += kLineHeight;
  }
  g.FillRect(IColor(255, 200, 200, 200), mOK);
  g.DrawRect(IColor(255, 90, 90, 90), mOK);
  g.DrawText(bodyText, "OK", mOK);
}

} // namespace igraphics
} // namespace iplug
