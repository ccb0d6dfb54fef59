#pragma once

#include "IControl.h"
#include "IVectorBase.h"

#include <memory>
#include <string>
#include <vector>

/** A curve of a fixed number of points over a linear x axis or a logarithmic frequency axis from 10 Hz,
 *  with optional grids and labels, marker lines and a fill under the curve. The owner hands it whole arrays
 *  of values, either as positions in the y range or as amplitudes shown in decibels; it keeps only the
 *  heights. It takes no parameter and no mouse input. Everything runs on the UI thread. */
class ZVGraphDisplay : public iplug::igraphics::IControl, public iplug::igraphics::IVectorBase
{
public:
  /** One line or label of the grid and markers, in drawing order; colorIdx is the style colour. */
  struct GridElement
  {
    enum class EKind
    {
      Line,
      Label
    };
    EKind kind;
    int colorIdx;
    float x1, y1, x2, y2; // a line's ends; a label's box is (x1, y1, x2, y2)
    std::string text;     // a label's text
  };

  /** Throws std::bad_alloc (std::bad_array_new_length for a negative count) when the arrays cannot be made.
   */
  ZVGraphDisplay(const iplug::igraphics::IRECT& bounds, int numPoints, float xMin, float xMax, float yMin,
                 float yMax, bool verticalGrid, bool horizontalGrid, bool logFrequency,
                 const iplug::igraphics::IVStyle& style, bool fill);
  ~ZVGraphDisplay() override = default;

  /** Background, grid, markers, curve and frame, all kept inside the control's bounds. UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;

  /** New arrays of n points, all heights 0; throws like the constructor, after leaving the control with no
   * points. UI thread. */
  void SetNumPoints(int n);
  void SetXMin(float value);
  void SetXMax(float value);
  void SetYMin(float value);
  void SetYMax(float value);
  /** Sample rate in Hz; on the logarithmic axis point i stands for i x (rate / (2 x points)) Hz. */
  void SetSampleRate(int sampleRate) noexcept { mSampleRate = sampleRate; }
  /** Reads exactly NumPoints() values: positions in the y range when linear, else amplitudes shown as
   * 20 x log10 |v| dB. Values below the range sit on the bottom edge, values above it above the top. Null
   * values change nothing. Marks the control for redraw. UI thread. */
  void SetValues(const double* values, bool linear);

  /** Marker lines at x (vertical, linear axis only) or y values; a value already there, or one that is not
   * finite, is not added again. They show at the next redraw. */
  void AddVerticalMarker(float value);
  void AddHorizontalMarker(float value);
  void RemoveVerticalMarker(float value);
  void RemoveHorizontalMarker(float value);
  void ClearVerticalMarkers() noexcept { mVerticalMarkers.clear(); }
  void ClearHorizontalMarkers() noexcept { mHorizontalMarkers.clear(); }

  int NumPoints() const noexcept { return mNumPoints; }
  int GetSampleRate() const noexcept { return mSampleRate; }
  /** Heights as fractions of the plot area's height (0 bottom, 1 top). */
  const float* GetYValues() const noexcept { return mYValues.get(); }
  /** Positions as fractions of the plot area's width, as the last drawing placed them. */
  const float* GetXValues() const noexcept { return mXValues.get(); }
  const iplug::igraphics::IRECT& GetPlotRect() const noexcept { return mPlotRect; }
  const std::vector<double>& GetVerticalMarkers() const noexcept { return mVerticalMarkers; }
  const std::vector<double>& GetHorizontalMarkers() const noexcept { return mHorizontalMarkers; }

  /** The grid lines, their labels and the marker lines for the current ranges, flags, style and bounds, in
   * drawing order. Lines that would lie wholly outside the control are left out. */
  std::vector<GridElement> GridElements() const;

private:
  /** Places the points on the x axis (into the positions array); every drawing does. */
  void PlacePoints() noexcept;
  /** Positions, then grid and markers. */
  void DrawGrid(iplug::igraphics::IGraphics& g);
  void AddHorizontalGrid(std::vector<GridElement>& out) const;
  void AddLogFrequencyGrid(std::vector<GridElement>& out) const;
  void AddLinearGrid(std::vector<GridElement>& out) const;
  static void AddMarker(std::vector<double>& list, float value);
  static void RemoveMarker(std::vector<double>& list, float value);

  int mNumPoints = 0;
  int mSampleRate = 0;
  std::unique_ptr<float[]> mYValues;
  std::unique_ptr<float[]> mXValues;
  float mXMin = 0.f;
  float mXMax = 0.f;
  float mYMin = 0.f;
  float mYMax = 0.f;
  bool mShowVerticalGrid;
  bool mShowHorizontalGrid;
  bool mLogFrequency;
  bool mFillCurve;
  iplug::igraphics::IRECT mPlotRect;
  std::vector<double> mVerticalMarkers;
  std::vector<double> mHorizontalMarkers;
};
