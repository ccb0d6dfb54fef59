#pragma once

#include "IKnobControlBase.h"
#include "IVectorBase.h"

namespace iplug
{
namespace igraphics
{

/** A vector knob: body, track arc, value arc and pointer from the style, label above and value below. */
class IVKnobControl : public IKnobControlBase, public IVectorBase
{
public:
  IVKnobControl(const IRECT& bounds, int paramIdx, const char* label = "",
                const IVStyle& style = DEFAULT_STYLE, bool valueIsEditable = false,
                bool valueInWidget = false, EDirection direction = EDirection::Vertical,
                double gearing = 4.0);

  void Draw(IGraphics& g) override;
  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override;

  virtual void DrawWidget(IGraphics& g);
  /** The track and value arcs; angle is the current value's. */
  virtual void DrawIndicatorTrack(IGraphics& g, float angle, float cx, float cy, float radius);
  virtual void DrawPointer(IGraphics& g, float angle, float cx, float cy, float radius);

  /** Angle of a normalised value, in degrees, 0 up, clockwise. */
  float ValueToAngle(double normalized) const noexcept;
  bool IsValueEditable() const noexcept { return mValueIsEditable; }

protected:
  void UpdateValueStr();

  bool mValueIsEditable;
};

} // namespace igraphics
} // namespace iplug
