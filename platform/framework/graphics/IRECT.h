#pragma once

#include <algorithm>

namespace iplug
{
namespace igraphics
{

/** Axis-aligned rectangle in design coordinates: left, top, right, bottom. */
struct IRECT
{
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  constexpr float W() const noexcept { return R - L; }
  constexpr float H() const noexcept { return B - T; }
  constexpr float MW() const noexcept { return 0.5f * (L + R); }
  constexpr float MH() const noexcept { return 0.5f * (T + B); }
  constexpr bool Empty() const noexcept { return W() <= 0.f || H() <= 0.f; }

  // Half-open on the right and bottom so that neighbours never both claim a point.
  constexpr bool Contains(float x, float y) const noexcept { return x >= L && x < R && y >= T && y < B; }
  constexpr bool Intersects(const IRECT& o) const noexcept
  {
    return L < o.R && o.L < R && T < o.B && o.T < B;
  }

  constexpr IRECT GetPadded(float p) const noexcept { return {L - p, T - p, R + p, B + p}; }
  constexpr IRECT GetPadded(float l, float t, float r, float b) const noexcept
  {
    return {L + l, T + t, R + r, B + b};
  }
  constexpr IRECT GetTranslated(float x, float y) const noexcept { return {L + x, T + y, R + x, B + y}; }
  constexpr IRECT GetScaled(float s) const noexcept { return {L * s, T * s, R * s, B * s}; }
  /** Scaled about its own centre. */
  constexpr IRECT GetScaledAboutCentre(float s) const noexcept
  {
    const float hw = 0.5f * W() * s, hh = 0.5f * H() * s;
    return {MW() - hw, MH() - hh, MW() + hw, MH() + hh};
  }
  /** The largest square centred in this rectangle. */
  constexpr IRECT GetCentredSquare() const noexcept
  {
    const float h = 0.5f * std::min(W(), H());
    return {MW() - h, MH() - h, MW() + h, MH() + h};
  }
  constexpr IRECT Union(const IRECT& o) const noexcept
  {
    if (Empty())
      return o;
    if (o.Empty())
      return *this;
    return {std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B)};
  }
  constexpr bool operator==(const IRECT&) const = default;
};

} // namespace igraphics
} // namespace iplug
