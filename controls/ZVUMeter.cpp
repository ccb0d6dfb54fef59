/*
 * Drives a two-bar VU meter from linear amplitudes. SetLevel stores a clamped amplitude per bar.
 * Each Draw recomputes the smoothing coefficient when the frame rate changes, advances both
 * one-pole stages, and counts down the marker hold and the clip flash. It then draws backgrounds,
 * bars, markers and the scale. Bar ends and scale ticks share one exponential curve, so a bar at 0
 * dB ends on the 0 tick.
 */
#include "ZVUMeter.h"

#include "IGraphics.h"
#include "ZLevel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace iplug::igraphics;

namespace
{
constexpr double kNoLevel = std::numeric_limits<double>::quiet_NaN();
// The scale's curve: a bar at d dB is (W / 1.5) exp(d * kCurve) long.
constexpr double kCurve = 0.1124356105488625;
constexpr float kBand = 8.f; // half the height of the band between the bars
constexpr float kMarkerWidth = 3.f;
constexpr float kNumberHalfWidth = 7.f;
const IColor kTickColor(255, 120, 120, 120);
const IColor kClipColor(150, 255, 0, 0);

// Rounds to nearest and saturates to the int range, with NaN giving 0. A bounds height of 100
// makes the upper ticks 50 - 8 = 42 pixels long.
int SaturatingRound(double v) noexcept
{
  const double r = std::round(v);
  if (r >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (r <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return std::isnan(r) ? 0 : static_cast<int>(r);
}
} // namespace

ZVUMeter::ZVUMeter(const IRECT& bounds, const IVStyle& style)
    : IControl(bounds, -1, nullptr), mTickLength(SaturatingRound(bounds.H() * 0.5 - kBand)), mStyle(style)
{
}

double ZVUMeter::Sanitize(double amplitude) noexcept
{
  if (std::isnan(amplitude))
    return kNoLevel;
  return std::clamp(amplitude, -kMaxAmplitude, kMaxAmplitude);
}

void ZVUMeter::SetLevel(int channel, double amplitude)
{
  const double a = Sanitize(amplitude);
  if (std::isnan(a))
    return;
  mLevels[Bar(channel)] = a;
  SetDirty(true);
}

void ZVUMeter::SetClip()
{
  mClip = true;
  SetDirty(false);
}

void ZVUMeter::SetColor(const IColor& color)
{
  mColor = color;
  SetDirty(false);
}

void ZVUMeter::SetOverColor(const IColor& color)
{
  mOverColor = color;
  SetDirty(false);
}

void ZVUMeter::Draw(IGraphics& g)
{
  const int fps = g.FPS();
  if (fps != mCoeffFPS)
  {
    mCoeffFPS = fps;
    // Without a frame rate there are no frames to smooth over: the bars take the levels at once.
    mCoeff = fps > 0 ? std::pow(0.01, 1. / (fps * 200 * 0.001)) : 0.;
  }
  const double c = mCoeff;
  for (size_t i = 0; i < 2; ++i)
  {
    mStage1[i] = (1. - c) * mLevels[i] + c * mStage1[i];
    mStage2[i] = (1. - c) * mStage1[i] + c * mStage2[i];
  }

  // Tested before the decrement. From 0 the first drawing clears, then every 2 * fps drawings (120
  // at 60 fps); at fps 0 every drawing clears.
  if (mHoldCounter-- <= 1)
  {
    mHoldCounter = 2 * fps;
    mPeakLength = {0., 0.};
  }

  const IRECT& r = GetRECT();
  const float w = r.W();
  const float mid = r.T + r.H() * 0.5f;
  const std::array<IRECT, 2> areas{IRECT(r.L, r.T, r.R, mid - kBand), IRECT(r.L, mid + kBand, r.R, r.B)};
  for (const IRECT& area : areas)
    g.FillRect(mStyle.GetColor(kBG), area, nullptr);

  // 0 dB sits at two thirds of the width: 200 for width 300.
  const float zeroDb = std::round(std::min(w, w / 1.5f));
  std::array<double, 2> db{};
  for (size_t i = 0; i < 2; ++i)
  {
    db[i] = ZLevel::AmplitudeToDb(mStage2[i]);
    // For width 300, 0 dB gives 200, the full width is reached near +3.6 dB, and -20 dB gives 200
    // · exp(-2.249) ≈ 21.
    const double length =
        std::round(std::min<double>(w, (w / 1.5f) * std::exp(static_cast<float>(db[i]) * kCurve)));
    const IRECT& area = areas[i];
    const IRECT bar(r.L, area.T, static_cast<float>(r.L + length), area.B);
    if (db[i] < 0.)
      g.FillRect(mColor, bar, nullptr);
    else // 0 dB and above: the part up to the 0 dB point keeps the normal colour
    {
      g.FillRect(mOverColor, bar, nullptr);
      g.FillRect(mColor, IRECT(r.L, area.T, r.L + zeroDb, area.B), nullptr);
    }
    mPeakLength[i] = std::max(mPeakLength[i], length);
  }
  for (size_t i = 0; i < 2; ++i)
  {
    // No marker at full width; the negated test also skips a NaN length.
    if (!(mPeakLength[i] < w))
      continue;
    const float x = static_cast<float>(r.L + mPeakLength[i]);
    g.FillRect(db[i] > 0. ? mOverColor : mColor, IRECT(x, areas[i].T, x + kMarkerWidth, areas[i].B), nullptr);
  }

  DrawScale(g);

  // SetClip starts fps drawings of red tint. mClip clears after the first of them, so the count
  // runs down unless SetClip is called again.
  if (mClip)
    mClipCounter = fps;
  else if (mClipCounter <= 0)
    return;
  g.FillRect(kClipColor, r, nullptr);
  mClip = false;
  --mClipCounter;
}

template <class F>
void ZVUMeter::ForEachScalePoint(F&& f) const
{
  const IRECT& r = GetRECT();
  // Computed as in Draw, so for width 300 the -20 tick lands at 21 and the +3 tick at 280,
  // matching the bar ends.
  const float zeroDb = static_cast<float>(std::round(static_cast<double>(r.W()) / 1.5));
  for (const int v : mScale)
    f(r.L + static_cast<float>(std::round(std::exp(v * kCurve) * zeroDb)), v);
}

IRECT ZVUMeter::NumberBox(float x) const noexcept
{
  const float mid = GetRECT().T + GetRECT().H() * 0.5f;
  return IRECT(x - kNumberHalfWidth, mid - kBand, x + kNumberHalfWidth, mid + kBand);
}

IRECT ZVUMeter::GetDrawExtent() const
{
  const IRECT& r = GetRECT();
  // A marker starting just short of the right edge can reach kMarkerWidth past it.
  IRECT extent(r.L, r.T, r.R + kMarkerWidth, r.B);
  char number[16];
  ForEachScalePoint(
      [&](float x, int v)
      {
        const float tickEnd = r.T + static_cast<float>(mTickLength); // above the top when negative
        extent = extent.Union(IRECT(x, std::min(r.T, tickEnd), x + 1.f, std::max(r.T, tickEnd)));
        std::snprintf(number, sizeof number, "%d", v);
        const IRECT box = NumberBox(x);
        extent = extent.Union(GetUI() ? GetUI()->GetTextBounds(mStyle.labelText, number, box) : box);
      });
  return extent;
}

void ZVUMeter::DrawScale(IGraphics& g)
{
  if (IsHidden())
    return;
  const IRECT& r = GetRECT();
  const float mid = r.T + r.H() * 0.5f;
  char number[16];
  ForEachScalePoint(
      [&](float x, int v)
      {
        // The upper tick keeps its construction-time length; the lower one runs from the band to
        // the current bottom edge.
        g.FillRect(kTickColor, IRECT(x, r.T, x + 1.f, r.T + mTickLength), nullptr);
        g.FillRect(kTickColor, IRECT(x, mid + kBand, x + 1.f, r.B), nullptr);
        std::snprintf(number, sizeof number, "%d", v);
        g.DrawText(mStyle.labelText, number, NumberBox(x), nullptr);
      });
}
