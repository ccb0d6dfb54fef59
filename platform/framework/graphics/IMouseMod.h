#pragma once

namespace iplug
{
namespace igraphics
{

/** Buttons and modifier keys of a mouse event: left, right, Shift, Ctrl, Alt. */
struct IMouseMod
{
  bool L = false;
  bool R = false;
  bool S = false;
  bool C = false;
  bool A = false;

  constexpr IMouseMod(bool l = false, bool r = false, bool s = false, bool c = false, bool a = false)
      : L(l), R(r), S(s), C(c), A(a)
  {
  }
};

} // namespace igraphics
} // namespace iplug
