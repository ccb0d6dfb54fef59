#pragma once

#include "IVKnobControl.h"

/** The framework's vector knob whose coloured arc shows a threshold set by its owner instead of the knob's
 *  own value, smoothed like a meter: it rises almost at once and falls with a 0.3 s time constant. The knob
 *  itself turns, edits and shows its parameter as usual. UI thread only. */
class ZThresholdKnobControl : public iplug::igraphics::IVKnobControl
{
public:
  ZThresholdKnobControl(const iplug::igraphics::IRECT& bounds, int paramIdx, const char* label = "",
                        const iplug::igraphics::IVStyle& style = iplug::igraphics::DEFAULT_STYLE,
                        bool valueIsEditable = false, bool valueInWidget = false,
                        iplug::igraphics::EDirection direction = iplug::igraphics::EDirection::Vertical,
                        double gearing = 4.0);
  ~ZThresholdKnobControl() override = default;

  /** The threshold in the units of the knob's parameter; converted as the parameter converts a value, so it
   * is stepped and clamped to the parameter's range (not a number counts as the minimum). A knob without a
   * parameter keeps its threshold. Marks the control for redraw. UI thread. */
  void SetThreshold(double value);

  /** Background track, then the threshold arc; each call advances the smoothing by one frame. The angle of
   * the knob's own value is not used. Called by the knob's drawing, UI thread. */
  void DrawIndicatorTrack(iplug::igraphics::IGraphics& g, float angle, float cx, float cy,
                          float radius) override;

  /** The threshold to show, -1 to 1 across the parameter's range. */
  double GetThreshold() const noexcept { return mThreshold; }
  /** The smoothed threshold the arc showed at its last drawing. */
  double GetDisplayThreshold() const noexcept { return mDisplayThreshold; }

private:
  double mThreshold = 0.;
  double mDisplayThreshold = 0.;
};
