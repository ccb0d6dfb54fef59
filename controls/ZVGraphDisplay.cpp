#include "ZVGraphDisplay.h"

#include "IGraphics.h"
#include "ZLevel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>

using namespace iplug::igraphics;

namespace
{
constexpr double kLn10 = 2.302585092994046;
// The frequency axis starts at 10 Hz; its grid goes up to the decade of 10^8 Hz (k x decade stays a 32-bit
// integer, and an endless upper frequency still ends the grid).
constexpr int64_t kFirstDecade = 10;
constexpr int64_t kLastDecade = 100000000;
constexpr float kCurveThickness = 2.f;
// Short grid lines of the frequency axis stop this many label sizes above the bottom.
constexpr float kShortLineGap = 1.5f;

/** Narrows as the hardware does, without the undefined behaviour of a value beyond the float range. */
float ToFloat(double v) noexcept
{
  if (v > FLT_MAX)
    return std::numeric_limits<float>::infinity();
  if (v < -FLT_MAX)
    return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

/** Label sizes that are negative or not a number lay out as 0. */
float LabelSize(const IVStyle& style) noexcept
{
  const float s = style.labelText.mSize;
  return s > 0.f ? s : 0.f;
}

/** "%d" of the integer part, for any finite value. */
std::string IntegerText(double v)
{
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.0f", std::trunc(v) + 0.0); // + 0.0 turns -0 into 0
  return buf;
}

bool Within(double v, float lo, float hi) noexcept
{
  return v >= lo && v <= hi; // false for NaN
}
} // namespace

ZVGraphDisplay::ZVGraphDisplay(const IRECT& bounds, int numPoints, float xMin, float xMax, float yMin,
                               float yMax, bool verticalGrid, bool horizontalGrid, bool logFrequency,
                               const IVStyle& style, bool fill)
    : IControl(bounds, -1, nullptr), IVectorBase(style, false, false)
{
  SetNumPoints(numPoints);
  SetXMin(xMin);
  SetXMax(xMax);
  SetYMin(yMin);
  SetYMax(yMax);
  mShowVerticalGrid = verticalGrid;
  mShowHorizontalGrid = horizontalGrid;
  mLogFrequency = logFrequency;
  mFillCurve = fill;
  // Room for the grid labels: a column 2s wide at each side and a band 2s high at the bottom.
  const float s = LabelSize(style);
  mPlotRect = IRECT(bounds.L + 2.f * s, bounds.T, bounds.R - 2.f * s, bounds.B - 2.f * s);
  AttachIControl(this, "");
}

void ZVGraphDisplay::SetNumPoints(int n)
{
  // Consistent (no points) before anything can throw.
  mYValues.reset();
  mXValues.reset();
  mNumPoints = 0;
  if (n < 0)
    throw std::bad_array_new_length();
  auto y = std::make_unique<float[]>(static_cast<size_t>(n));
  auto x = std::make_unique<float[]>(static_cast<size_t>(n));
  mYValues = std::move(y);
  mXValues = std::move(x);
  mNumPoints = n;
}

void ZVGraphDisplay::SetXMin(float value)
{
  mXMin = value;
  SetDirty(false, -1);
}

void ZVGraphDisplay::SetXMax(float value)
{
  mXMax = value;
  SetDirty(false, -1);
}

void ZVGraphDisplay::SetYMin(float value)
{
  mYMin = value;
  SetDirty(false, -1);
}

void ZVGraphDisplay::SetYMax(float value)
{
  mYMax = value;
  SetDirty(false, -1);
}

void ZVGraphDisplay::SetValues(const double* values, bool linear)
{
  if (!values)
    return;
  const float range = mYMax - mYMin;
  for (int i = 0; i < mNumPoints; ++i)
  {
    float v = ToFloat(values[i]);
    if (!linear)
      v = ToFloat(ZLevel::AmplitudeToDb(v));
    // Nothing is clamped at the top: heights above 1 stay. Not a number stays not a number.
    if (v == -std::numeric_limits<float>::infinity() || v < mYMin)
      v = mYMin;
    mYValues[static_cast<size_t>(i)] = (v - mYMin) / range;
  }
  SetDirty(false, -1);
}

void ZVGraphDisplay::AddMarker(std::vector<double>& list, float value)
{
  const double v = value;
  // A marker that is not finite has no place on the axis, and one that is not a number could never be
  // removed again.
  if (!std::isfinite(v) || std::find(list.begin(), list.end(), v) != list.end())
    return;
  list.push_back(v);
}

void ZVGraphDisplay::RemoveMarker(std::vector<double>& list, float value)
{
  const double v = value;
  list.erase(std::remove(list.begin(), list.end(), v), list.end());
}

void ZVGraphDisplay::AddVerticalMarker(float value)
{
  AddMarker(mVerticalMarkers, value);
}

void ZVGraphDisplay::AddHorizontalMarker(float value)
{
  AddMarker(mHorizontalMarkers, value);
}

void ZVGraphDisplay::RemoveVerticalMarker(float value)
{
  RemoveMarker(mVerticalMarkers, value);
}

void ZVGraphDisplay::RemoveHorizontalMarker(float value)
{
  RemoveMarker(mHorizontalMarkers, value);
}

void ZVGraphDisplay::PlacePoints() noexcept
{
  if (mNumPoints < 1)
    return;
  float* x = mXValues.get();
  if (mLogFrequency)
  {
    // Whole hertz per point; point 0 (0 Hz) lands at minus infinity, which the curve does not use.
    const int64_t step = static_cast<int64_t>(mSampleRate) / (2 * static_cast<int64_t>(mNumPoints));
    const double lnMax = std::log(mXMax);
    for (int i = 0; i < mNumPoints; ++i)
    {
      const double f = static_cast<double>(i * step);
      x[i] = ToFloat((std::log(f) - kLn10) / (lnMax - kLn10));
    }
  }
  else if (mNumPoints == 1)
    x[0] = std::numeric_limits<float>::quiet_NaN(); // unused: the curve starts at the left edge
  else
  {
    // Evenly from 0 to 1 whatever the x range.
    const float spacing = 1.f / static_cast<float>(mNumPoints - 1);
    for (int i = 0; i < mNumPoints; ++i)
      x[i] = static_cast<float>(i * static_cast<double>(spacing));
  }
}

std::vector<ZVGraphDisplay::GridElement> ZVGraphDisplay::GridElements() const
{
  std::vector<GridElement> out;
  if (mShowHorizontalGrid)
    AddHorizontalGrid(out);
  if (mShowVerticalGrid)
  {
    if (mLogFrequency)
      AddLogFrequencyGrid(out);
    else
      AddLinearGrid(out);
  }
  return out;
}

void ZVGraphDisplay::AddHorizontalGrid(std::vector<GridElement>& out) const
{
  const IRECT& c = mRECT;
  const IRECT& p = mPlotRect;
  const float s = LabelSize(mStyle);
  const double h = p.H();
  const double ry = std::trunc(static_cast<double>(mYMax - mYMin));
  // Less than one unit (or no range at all): every position would divide by zero.
  if (!std::isfinite(ry) || ry == 0. || !std::isfinite(h))
    return;

  // As many lines as units, unless that packs them closer than a label's height plus 4.
  const double n = s + 4. > h / ry ? std::trunc(h / (s + 4.)) : ry;
  if (n >= 0.)
  {
    for (double i = 0.; i <= n; ++i)
    {
      const double frac = n > 0. ? i / n : 0.; // a plot lower than one line: one line at the top
      const float y = static_cast<float>(std::trunc(p.T + frac * h));
      out.push_back({GridElement::EKind::Line, kFR, c.L, y, c.R, y, {}});
      // Units below the top, on both sides.
      const std::string label = IntegerText(n > 0. ? ry / n * i : 0.);
      out.push_back({GridElement::EKind::Label, -1, c.L, y, c.L + 2.f * s, y + s, label});
      out.push_back({GridElement::EKind::Label, -1, c.R - 2.f * s, y, c.R, y + s, label});
    }
  }

  // Markers lie the fraction |v| / Ry of the control's whole height below its top.
  for (const double v : mHorizontalMarkers)
  {
    const double y = std::trunc(c.T + static_cast<double>(c.B - c.T) * std::fabs(v / ry));
    if (Within(y, c.T, c.B))
      out.push_back(
          {GridElement::EKind::Line, kHL, p.L, static_cast<float>(y), p.R, static_cast<float>(y), {}});
  }
}

void ZVGraphDisplay::AddLogFrequencyGrid(std::vector<GridElement>& out) const
{
  if (!(mXMax >= 0.f))
    return;
  const IRECT& c = mRECT;
  const IRECT& p = mPlotRect;
  const float s = LabelSize(mStyle);
  const double lnMax = std::log(mXMax);
  const double width = static_cast<double>(p.R - p.L);
  for (int64_t decade = kFirstDecade;; decade *= 10)
  {
    for (int64_t k = 1; k <= 9; ++k)
    {
      const int64_t f = k * decade;
      const double x = std::round(p.L + (std::log(static_cast<double>(f)) - kLn10) / (lnMax - kLn10) * width);
      if (!Within(x, c.L, c.R))
        continue;
      const float xf = static_cast<float>(x);
      if (k == 1)
      {
        // Decades get a full line and their frequency as a label.
        out.push_back({GridElement::EKind::Line, kFR, xf, c.T, xf, c.B, {}});
        const std::string label = std::to_string(f);
        out.push_back({GridElement::EKind::Label, -1, xf, c.B - 2.f * s,
                       xf + s * static_cast<float>(label.size()), c.B, label});
      }
      else
        out.push_back({GridElement::EKind::Line, kFR, xf, c.T, xf, c.B - kShortLineGap * s, {}});
    }
    // Every decade begun is drawn whole; the next one only when the axis reaches its ninth line's decade.
    if (!(static_cast<double>(mXMax) >= 9. * static_cast<double>(decade)) || decade >= kLastDecade)
      break;
  }
}

void ZVGraphDisplay::AddLinearGrid(std::vector<GridElement>& out) const
{
  const IRECT& c = mRECT;
  const IRECT& p = mPlotRect;
  const float x0 = std::trunc(p.L);
  const float rx = std::trunc(mXMax - mXMin);
  const float spacing = std::trunc((p.R - p.L) / rx);
  // Lines closer than a pixel (or an empty or reversed range) would never reach the right edge: none.
  if (p.R > x0 && std::isfinite(spacing) && spacing >= 1.f)
    for (float x = x0; x < p.R; x += spacing)
      out.push_back({GridElement::EKind::Line, kFR, x, c.T, x, c.B, {}});

  // Markers at |v| over the x range, measured across the control's whole width.
  const double range = static_cast<double>(mXMax - mXMin);
  for (const double v : mVerticalMarkers)
  {
    const double x = std::trunc(c.L + static_cast<double>(c.R - c.L) * std::fabs(v / range));
    if (Within(x, c.L, c.R))
      out.push_back(
          {GridElement::EKind::Line, kHL, static_cast<float>(x), p.T, static_cast<float>(x), p.B, {}});
  }
}

void ZVGraphDisplay::DrawGrid(IGraphics& g)
{
  PlacePoints();
  for (const GridElement& e : GridElements())
  {
    if (e.kind == GridElement::EKind::Line)
      g.DrawLine(GetColor(e.colorIdx), e.x1, e.y1, e.x2, e.y2, nullptr, 1.f, IStrokeOptions());
    else
      g.DrawText(mStyle.labelText, e.text.c_str(), IRECT(e.x1, e.y1, e.x2, e.y2), nullptr);
  }
}

void ZVGraphDisplay::Draw(IGraphics& g)
{
  DrawBackground(g, mRECT);
  // Heights above the range, points above the upper frequency and the labels of the last decade would
  // otherwise reach over the neighbours, and be lost again when only they are repainted.
  g.PathClipRegion(mRECT);
  DrawGrid(g);
  // The curve over the grid; with no points there is no first height to start from.
  if (mNumPoints > 0)
    g.DrawData(GetColor(kFG), mPlotRect, mYValues.get(), mNumPoints, mXValues.get(), GetBlend(),
               kCurveThickness, mFillCurve);
  if (mStyle.drawFrame && mStyle.frameThickness > 0.f)
  {
    // Around the whole control, the stroke kept inside its bounds.
    const float half = 0.5f * mStyle.frameThickness;
    g.DrawRect(GetColor(kFR), mRECT.GetPadded(-half), nullptr, mStyle.frameThickness, IStrokeOptions());
  }
}
