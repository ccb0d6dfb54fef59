#pragma once

#include "ZVMeter.h"

/** The level of a ZVMeter drawn as a fan-shaped needle meter. The pivot sits at the middle of the right
 *  edge (or of the left edge), the fan's radius is the control's width and its two edges run to the corners
 *  of the opposite side: level 0 at the top corner, -span at the bottom one. The zones become sectors, the
 *  held peak a needle, and explicit scale marks radial ticks with labels at the far side (there is no
 *  automatic scale). Range, levels, ballistics, peak hold and reversed mode are the bar meter's.
 *  UI thread. */
class ZVMeterRadial : public ZVMeter
{
public:
  ZVMeterRadial(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IVStyle& style, float lo,
                float hi, bool showScale);
  ~ZVMeterRadial() override = default;

  /** Draws and advances the ballistics and the peak hold by one step. UI thread. */
  void Draw(iplug::igraphics::IGraphics& g) override;
  /** The bounds and the labels of the marks, which hang below their rows at the side away from the pivot. */
  iplug::igraphics::IRECT GetDrawExtent() const override;

  /** Pivot on the left edge, the fan opening to the right; takes effect at the next drawing. UI thread. */
  virtual void SetPivotLeft(bool pivotLeft) { mPivotLeft = pivotLeft; }
  bool GetPivotLeft() const noexcept { return mPivotLeft; }

protected:
  bool mPivotLeft = false;

private:
  /** The fan can be drawn: it has a width and a height. */
  bool HasFan() const noexcept;
  /** The box of a mark's label at row y, at the side away from the pivot. */
  iplug::igraphics::IRECT MarkLabelBox(float y) const noexcept;

  // Clear near the pivot, darker toward the rim; made once, moved with the bounds at each drawing.
  iplug::igraphics::IPattern mFanShade;
};
