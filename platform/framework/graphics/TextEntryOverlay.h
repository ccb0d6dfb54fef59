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
  void Insert(const char* utf8);
  /** Removes the last whole character. */
  void Backspace();
  void Draw(IGraphics& g) const;

private:
  IControl& mControl;
  IText mText;
  IRECT mBounds;
  std::string mStr;
  int mValIdx;
};

} // namespace igraphics
} // namespace iplug
