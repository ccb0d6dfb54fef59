#pragma once

#include "IControl.h"
#include "IPattern.h"
#include "IVectorBase.h"

#include <cmath>
#include <vector>

/** Vertical level meter in dB: a bar lit over three colour zones (boundaries at -12 and -6 dB), with a near
 *  instant rise and a 0.3 s fall, a peak line held for two seconds and an optional scale of ticks with
 *  integer labels. Laid out for ranges that end at 0 dB: the top edge is 0, the bottom edge -span.
 *  Reversed mode is for gain reduction: the bar grows down from the top, the held peak is the lowest level.
 *
 *  Style colours: 0 background (and, at alpha 229, the mask over the unlit part), 1 lower zone, 6 middle
 *  zone, 7 upper zone, 3 scale ticks; the label text draws the scale numbers.
 *
 *  Everything runs on the UI thread: the editor deletes its controls when it closes, so no other thread may
 *  hold one. An owner feeds levels from its idle tick. */
class ZVMeter : public iplug::igraphics::IControl, public iplug::igraphics::IVectorBase
{
public:
  ZVMeter(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IVStyle& style, float lo, float hi,
          bool showScale);
  ~ZVMeter() override = default;

  /** Draws and advances the ballistics and the peak hold by one step. UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;
  /** The bounds and the scale's labels, which hang below their ticks (the bottom one below the meter). */
  iplug::igraphics::IRECT GetDrawExtent() const override;

  /** Bottom of the range; also becomes the current level. Takes effect at the next drawing. UI thread. */
  void SetMinValue(double v) noexcept;
  /** Top of the range. Takes effect at the next drawing. UI thread. */
  void SetMaxValue(double v) noexcept;
  /** A level in dB, clamped into the range and capped at 0; a level that is not a number is ignored.
   * Redraws unless hidden or disabled. UI thread. */
  void SetLevel(double level);
  /** Levels at which the scale puts its ticks; empty: an automatic scale. UI thread. */
  void SetMarks(const std::vector<double>& marks);
  /** Gain-reduction mode. The held peak is released at the next hold expiry. UI thread. */
  void SetReversed(bool reversed) noexcept { mReversed = reversed; }

  double GetMinValue() const noexcept { return mMin; }
  double GetMaxValue() const noexcept { return mMax; }
  /** The last level accepted, after clamping. */
  double GetLevel() const noexcept { return mValue; }
  /** The smoothed level the bar shows. */
  double GetDisplayLevel() const noexcept { return mDisplayValue; }
  double GetPeak() const noexcept { return mPeak; }
  const std::vector<double>& GetMarks() const noexcept { return mMarks; }
  bool IsReversed() const noexcept { return mReversed; }

protected:
  /** Integer part of the range's width: the level -span sits at the bottom edge. */
  double Span() const noexcept;
  /** The range can be drawn: finite, and at least 1 dB wide. */
  static bool IsDrawableSpan(double span) noexcept;
  /** Where a level lies between the top edge (0) and the bottom edge (1). A level beyond -span (a range
   * that does not end at 0, a zone boundary below a narrow range, a level left from a wider range) stays at
   * the bottom edge: nothing the meter fills or strokes leaves the control. */
  static double Fraction(double level, double span) noexcept;
  /** A scale mark is drawn when it lies between the two edges. */
  static bool IsOnScale(double mark, double span) noexcept;
  /** The colour of the zone a level lies in. */
  const iplug::igraphics::IColor& ZoneColor(double level) const noexcept;
  /** The first steps of every drawing: weights the blend by the disabled state and fills the background.
   * False when the range cannot be drawn, and then nothing more is. */
  bool BeginDraw(iplug::igraphics::IGraphics& g, double& span);
  /** Colour 0 at alpha 229: the mask over the unlit part. */
  iplug::igraphics::IColor MaskColor() const noexcept;
  /** One step of the display's rise or fall, and of the peak hold: one drawing each. At a frame rate of 0
   * or below the display takes the level at once. */
  void StepBallistics(int fps) noexcept;
  void StepPeakHold(int fps) noexcept;
  /** Writes the integer part of v as "%d" text, held within the int range. */
  static void FormatLabel(double v, char (&buf)[16]) noexcept;
  /** Calls f(y, mark) for each mark on the scale, y the row of its tick. */
  template <class F>
  void ForEachMark(double span, F&& f) const
  {
    const iplug::igraphics::IRECT& c = GetRECT();
    const double h = c.H();
    for (const double m : mMarks)
      if (IsOnScale(m, span))
        f(static_cast<float>(std::trunc(c.T + Fraction(m, span) * h)), m);
  }
  /** Where a label's text lies, measured on the surface (the box itself before attachment). */
  iplug::igraphics::IRECT LabelExtent(double value, const iplug::igraphics::IRECT& box) const;

  double mMin;
  double mMax;
  double mValue;
  double mDisplayValue = 0.;
  double mPeak = 0.;
  double mZoneLow = -12.;
  double mZoneHigh = -6.;
  bool mShowScale;
  std::vector<double> mMarks;
  int mHoldCounter = 0;
  bool mNewPeak = false;
  bool mReversed = false;
  iplug::igraphics::IBlend mBarBlend{iplug::igraphics::EBlend::Default, 0.f};

private:
  void DrawScale(iplug::igraphics::IGraphics& g, double span);
  /** Calls f(y, value) for each label of the automatic scale, counted up from the bottom edge. */
  template <class F>
  void ForEachAutomaticLabel(double span, F&& f) const;
  /** The box a label hangs in below its tick at row y. */
  iplug::igraphics::IRECT LabelBox(float y) const noexcept;

  // The darkening toward the bottom edge; made once, moved with the bounds at each drawing.
  iplug::igraphics::IPattern mShade;
};
