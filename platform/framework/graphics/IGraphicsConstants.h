/*
 * Defines the shared enumerations for drawing, layout, cursors, dialogs and keyboard input. Most
 * are scoped enums, while the two message-box enums are unscoped, so their k-prefixed values
 * convert to int.
 */
#pragma once

namespace iplug
{
namespace igraphics
{

enum class EBlend
{
  Default = 0,
  Clobber,
  Add
};

enum class EAlign
{
  Near,
  Center,
  Far
};

enum class EVAlign
{
  Top,
  Middle,
  Bottom
};

enum class ELineCap
{
  Butt,
  Round,
  Square
};

enum class ELineJoin
{
  Miter,
  Round,
  Bevel
};

enum class EFillRule
{
  Winding,
  EvenOdd
};

enum class EWinding
{
  CW,
  CCW
};

enum class ECursor
{
  ARROW,
  IBEAM,
  WAIT,
  CROSS,
  UPARROW,
  SIZENWSE,
  SIZENESW,
  SIZEWE,
  SIZENS,
  SIZEALL,
  INO,
  HAND
};

enum class EDirection
{
  Vertical,
  Horizontal
};

enum class EVShape
{
  Rectangle,
  Ellipse,
  Triangle,
  EndsRounded,
  AllRounded
};

enum class EUIResizerMode
{
  Scale,
  Size
};

enum class EFileAction
{
  Open,
  Save
};

// The values here and in EMsgBoxResult are set explicitly and skip numbers, so code must compare
// against the named enumerators rather than count or index by them.
enum EMsgBoxType
{
  kMB_OK = 0,
  kMB_OKCANCEL = 1,
  kMB_YESNOCANCEL = 3,
  kMB_YESNO = 4
};

enum EMsgBoxResult
{
  kNoResult = 0,
  kOK = 1,
  kCANCEL = 2,
  kYES = 6,
  kNO = 7
};

enum class EPatternType
{
  Solid,
  Linear,
  Radial
};

/** Keys the surfaces report; printable keys come as text. */
enum class EKey
{
  Unknown,
  Text,
  Return,
  Escape,
  Backspace,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Tab
};

} // namespace igraphics
} // namespace iplug
