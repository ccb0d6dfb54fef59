/*
 * Holds a one-line field's text as UTF-8 bytes and draws it with a caret at its end. The field
 * opens with all its text selected, so the first non-empty Insert replaces it and a first
 * Backspace clears it; after that, edits happen only at the end. Draw measures the text to place
 * the selection band and caret to match the alignment.
 */
#include "TextEntryOverlay.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

TextEntryOverlay::TextEntryOverlay(IControl& control, const IText& text, const IRECT& bounds, const char* str,
                                   int valIdx)
    : mControl(control), mText(text), mBounds(bounds), mStr(str ? str : ""), mValIdx(valIdx)
{
}

void TextEntryOverlay::Insert(const char* utf8)
{
  // A null or empty insert keeps the text but still drops the selection.
  if (mAllSelected && utf8 && *utf8)
    mStr.clear();
  mAllSelected = false;
  for (const char* p = utf8; p && *p; ++p)
  {
    // Control characters never enter the field.
    if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7f)
      mStr.push_back(*p);
  }
}

void TextEntryOverlay::Backspace()
{
  if (mAllSelected)
  {
    mStr.clear();
    mAllSelected = false;
    return;
  }
  // UTF-8 continuation bytes look like 10xxxxxx, so popping until a byte that is not one removes
  // one whole code point, e.g. both bytes of a two-byte letter.
  while (!mStr.empty())
  {
    const unsigned char c = static_cast<unsigned char>(mStr.back());
    mStr.pop_back();
    if ((c & 0xC0) != 0x80)
      break;
  }
}

void TextEntryOverlay::Draw(IGraphics& g) const
{
  g.FillRect(mText.mTextEntryBGColor, mBounds);
  IText t = mText;
  t.mFGColor = mText.mTextEntryFGColor;
  const IRECT inner(mBounds.L + 3.f, mBounds.T, mBounds.R - 3.f, mBounds.B);
  IRECT measured = inner;
  const float w = g.MeasureText(t, mStr.c_str(), measured);
  float x = inner.L + w;
  // x is the text's right edge: inner.L + w when near, half the width right of the middle when
  // centred, inner.R when far.
  if (t.mAlign == EAlign::Center)
    x = inner.MW() + 0.5f * w;
  else if (t.mAlign == EAlign::Far)
    x = inner.R;
  // The selection band spans the measured text, from x - w to x, and is a little taller than the
  // font size.
  if (mAllSelected && !mStr.empty())
    g.FillRect(IColor(255, 170, 200, 240),
               IRECT(x - w, inner.MH() - 0.6f * t.mSize, x, inner.MH() + 0.6f * t.mSize));
  g.DrawText(t, mStr.c_str(), inner);
  // Caret after the last character.
  g.DrawLine(mText.mTextEntryFGColor, x + 1.f, inner.MH() - 0.5f * t.mSize, x + 1.f,
             inner.MH() + 0.5f * t.mSize);
}

} // namespace igraphics
} // namespace iplug
