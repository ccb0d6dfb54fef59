#pragma once

#include "IControl.h"
#include "IPattern.h"
#include "IVectorBase.h"

#include <atomic>
#include <vector>

/** Vertical level meter in dB: a bar lit over three colour zones (boundaries at -12 and -6 dB), with a near
 *  instant rise and a 0.3 s fall, a peak line held for two seconds and an optional scale of ticks with
 *  integer labels. Laid out for ranges that end at 0 dB: the top edge is 0, the bottom edge -span.
 *  Reversed mode is for gain reduction: the bar grows down from the top, the held peak is the lowest level.
 *
 *  Style colours: 0 background (and, at alpha 229, the mask over the unlit part), 1 lower zone, 6 middle
 *  zone, 7 upper zone, 3 scale ticks; the label text draws the scale numbers.
 *
 *  Everything runs on the UI thread except PostLevel, which any thread may call (the audio thread
 *  included): it is lock-free, and the next drawing takes what was posted. */
class ZVMeter : public iplug::igraphics::IControl, public iplug::igraphics::IVectorBase
{
public:
  ZVMeter(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IVStyle& style, float lo, float hi,
          bool showScale);
  ~ZVMeter() override = default;

  /** Draws and advances the ballistics and the peak hold by one step. UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;
  /** Also true while a posted level waits for a drawing (unless hidden or disabled). UI thread. */
  bool IsDirty() override;

  /** Bottom of the range; also becomes the current level. Takes effect at the next drawing. UI thread. */
  void SetMinValue(double v) noexcept;
  /** Top of the range. Takes effect at the next drawing. UI thread. */
  void SetMaxValue(double v) noexcept;
  /** A level in dB, clamped into the range and capped at 0; a level that is not a number is ignored.
   * Redraws unless hidden or disabled. UI thread. */
  void SetLevel(double level);
  /** A level in dB from any thread, without locks. Until the next drawing the meter keeps the highest
   * level posted (the lowest in reversed mode), so a short peak between two frames is not lost. */
  void PostLevel(double level) noexcept;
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
  /** The first steps of every drawing: takes a posted level, weights the blend by the disabled state and
   * fills the background. False when the range cannot be drawn, and then nothing more is. */
  bool BeginDraw(iplug::igraphics::IGraphics& g, double& span);
  /** Colour 0 at alpha 229: the mask over the unlit part. */
  iplug::igraphics::IColor MaskColor() const noexcept;
  /** One step of the display's rise or fall, and of the peak hold: one drawing each. At a frame rate of 0
   * or below the display takes the level at once. */
  void StepBallistics(int fps) noexcept;
  void StepPeakHold(int fps) noexcept;
  /** Writes the integer part of v as "%d" text, held within the int range. */
  static void FormatLabel(double v, char (&buf)[16]) noexcept;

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
  void ApplyLevel(double level) noexcept;
  void TakePostedLevel() noexcept;
  void DrawScale(iplug::igraphics::IGraphics& g, double span);

  // The darkening toward the bottom edge; made once, moved with the bounds at each drawing.
  iplug::igraphics::IPattern mShade;

  // Levels posted from other threads since the last drawing; NaN when none.
  std::atomic<double> mPostedHigh;
  std::atomic<double> mPostedLow;
  static_assert(std::atomic<double>::is_always_lock_free);
};
