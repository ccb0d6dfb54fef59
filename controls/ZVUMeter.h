#pragma once

#include "IControl.h"
#include "IVStyle.h"

#include <array>

/** Two-channel VU meter: a horizontal bar in the upper half and one in the lower half, growing from the left
 *  edge, with a fixed scale from -20 to +3 dB printed in the band between them; 0 dB sits at two thirds of
 *  the width. Each bar shows a linear amplitude smoothed by two cascaded one-pole stages (each settles to
 *  1 % in 200 ms); the part beyond 0 dB takes the over colour. A 3-pixel marker holds each bar's longest
 *  length, cleared every two seconds, and a clip flash tints the whole control red for one second.
 *
 *  Style: colour 0 behind the bars, the label text for the scale numbers.
 *
 *  Everything runs on the UI thread: the editor deletes its controls when it closes, so no other thread may
 *  hold one. An owner feeds levels from its idle tick. */
class ZVUMeter : public iplug::igraphics::IControl
{
public:
  ZVUMeter(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IVStyle& style);
  ~ZVUMeter() override = default;

  /** Draws and advances the smoothing, the marker clearing and the clip flash by one step. UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;
  /** The bounds, the markers (up to their width past the right edge), the upper ticks (as long as the
   * construction bounds made them) and the scale numbers, which may pass the ends of a narrow meter. */
  iplug::igraphics::IRECT GetDrawExtent() const override;

  /** The amplitude of channel 0 (top bar) or of any other channel (bottom bar). Not a number: ignored;
   * infinite: held at kMaxAmplitude, so the smoothing can come back from it. UI thread. */
  void SetLevel(int channel, double amplitude);
  /** Raises the clip flash for the next drawing. UI thread. */
  void SetClip();
  /** The bar colour up to 0 dB (also of the peak markers). UI thread. */
  void SetColor(const iplug::igraphics::IColor& color);
  /** The bar colour beyond 0 dB (also of a marker while its bar is above 0 dB). UI thread. */
  void SetOverColor(const iplug::igraphics::IColor& color);
  /** Draws the ticks and numbers of the scale (nothing while hidden). UI thread, from Draw. */
  void DrawScale(iplug::igraphics::IGraphics& g);

  /** The amplitude a bar shows: the output of its second smoothing stage. */
  double GetSmoothedLevel(int channel) const noexcept { return mStage2[Bar(channel)]; }
  const iplug::igraphics::IColor& GetColor() const noexcept { return mColor; }
  const iplug::igraphics::IColor& GetOverColor() const noexcept { return mOverColor; }

  /** 1e6 is +120 dB, far beyond the full bar at about +3.6 dB. */
  static constexpr double kMaxAmplitude = 1e6;

private:
  static constexpr size_t Bar(int channel) noexcept { return channel == 0 ? 0 : 1; }
  /** Calls f(x, value) for each scale point, x the column of its ticks. */
  template <class F>
  void ForEachScalePoint(F&& f) const;
  /** The box of the number of a scale point at column x, in the band between the bars. */
  iplug::igraphics::IRECT NumberBox(float x) const noexcept;
  /** The amplitude the meter takes, or NaN for one it ignores. */
  static double Sanitize(double amplitude) noexcept;

  int mCoeffFPS = 0;
  double mCoeff = 0.;
  std::array<double, 2> mPeakLength{};
  std::array<double, 2> mStage1{};
  std::array<double, 2> mStage2{};
  std::array<int, 11> mScale{-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3};
  int mHoldCounter = 0;
  int mClipCounter = 0;
  int mTickLength;
  std::array<double, 2> mLevels{};
  bool mClip = false;
  iplug::igraphics::IColor mColor{255, 0, 0, 0};
  iplug::igraphics::IColor mOverColor{255, 0, 0, 0};
  iplug::igraphics::IVStyle mStyle;
};
