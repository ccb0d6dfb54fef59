#pragma once

#include "IRECT.h"
#include "IText.h"

#include <string>

namespace iplug
{
namespace igraphics
{

class IControl;
class IGraphics;

/** A one-line text field drawn inside the editor over a control. */
class TextEntryOverlay
{
public:
  TextEntryOverlay(IControl& control, const IText& text, const IRECT& bounds, const char* str, int valIdx);

  IControl& Control() const noexcept { return mControl; }
  int ValIdx() const noexcept { return mValIdx; }
  const IRECT& Bounds() const noexcept { return mBounds; }
  const std::string& Str() const noexcept { return mStr; }
  /** Replaces the whole text while it is still selected (as it is on opening), else appends. */
  void Insert(const char* utf8);
  /** Removes the last whole character, or everything while it is selected. */
  void Backspace();
  /** Keeps the text and puts the caret after it. */
  void Deselect() noexcept { mAllSelected = false; }
  bool AllSelected() const noexcept { return mAllSelected; }
  void Draw(IGraphics& g) const;

private:
  IControl& mControl;
  IText mText;
  IRECT mBounds;
  std::string mStr;
  int mValIdx;
  bool mAllSelected = true;
};

} // namespace igraphics
} // namespace iplug
