#pragma once

#include "IControl.h"

#include "../WDL_String.h"

namespace iplug
{
namespace igraphics
{

/** A string drawn in a text style over a background colour. */
class ITextControl : public IControl
{
public:
  ITextControl(const IRECT& bounds, const char* str = "", const IText& text = IText(),
               const IColor& bgColor = COLOR_TRANSPARENT, bool setBoundsFromString = false);

  void Draw(IGraphics& g) override;
  void OnInit() override;

  /** Changes the string only when it differs, and then redraws. */
  virtual void SetStr(const char* str);
  const char* GetStr() const noexcept { return mStr.Get(); }
  void SetBoundsBasedOnStr();
  void SetBGColor(const IColor& color) noexcept { mBGColor = color; }
  const IColor& GetBGColor() const noexcept { return mBGColor; }

protected:
  WDL_String mStr;
  IColor mBGColor;
  bool mSetBoundsBasedOnStr;
};

} // namespace igraphics
} // namespace iplug
