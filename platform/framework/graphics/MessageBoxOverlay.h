#pragma once

#include "IGraphicsConstants.h"
#include "IRECT.h"

#include <functional>
#include <string>
#include <vector>

namespace iplug
{
namespace igraphics
{

class IGraphics;

/** A message box drawn inside the editor, for desktops without a dialog program: caption and text lines in a
 * box over the dimmed editor, closed with its OK button, Return or Escape. */
class MessageBoxOverlay
{
public:
  MessageBoxOverlay(const char* text, const char* caption, std::function<void(EMsgBoxResult)> completion,
                    const IRECT& editor);

  const IRECT& Box() const noexcept { return mBox; }
  const IRECT& OKButton() const noexcept { return mOK; }
  /** Runs the completion (if any) with the answer. */
  void Finish(EMsgBoxResult result) const;
  void Draw(IGraphics& g) const;

private:
  static constexpr float kLineHeight = 20.f;

  std::vector<std::string> mCaptionLines;
  std::vector<std::string> mTextLines;
  std::function<void(EMsgBoxResult)> mCompletion;
  IRECT mEditor;
  IRECT mBox;
  IRECT mOK;
};

} // namespace igraphics
} // namespace iplug
