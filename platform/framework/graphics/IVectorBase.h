#pragma once

#include "IControl.h"
#include "ILayer.h"
#include "IShadow.h"
#include "IVStyle.h"

#include "../WDL_String.h"

#include <functional>

namespace iplug
{
namespace igraphics
{

/** Mix-in of the vector-style controls: the style, the label and value strings and the widget, label and
 * value rectangles, with the drawing they share. */
class IVectorBase
{
public:
  IVectorBase(const IVStyle& style, bool labelInWidget = false, bool valueInWidget = false);
  virtual ~IVectorBase() = default;

  /** Makes control the owner (its blend, state and surface) and sets the label. */
  void AttachIControl(IControl* owner, const char* label);
  void SetLabelStr(const char* label);
  const char* GetLabelStr() const noexcept { return mLabelStr.Get(); }
  void SetValueStr(const char* value);
  const char* GetValueStr() const noexcept { return mValueStr.Get(); }
  void SetStyle(const IVStyle& style) { mStyle = style; }
  const IVStyle& GetStyle() const noexcept { return mStyle; }
  void SetShape(EVShape shape) noexcept { mShape = shape; }
  EVShape GetShape() const noexcept { return mShape; }
  const IRECT& GetWidgetBounds() const noexcept { return mWidgetBounds; }
  const IRECT& GetLabelBounds() const noexcept { return mLabelBounds; }
  const IRECT& GetValueBounds() const noexcept { return mValueBounds; }
  const IColor& GetColor(int idx) const noexcept { return mStyle.GetColor(idx); }

  /** Lays out label band (top), value band (bottom) and the widget between them; returns the area left for
   * the widget before its frame and shadow insets. */
  IRECT MakeRects(const IRECT& parent, bool hasHandle = false);
  /** The widget area inset by frame and shadow and scaled by the widget fraction. */
  IRECT GetAdjustedHandleBounds(const IRECT& r) const;
  float GetRoundedCornerRadius(const IRECT& r) const;
  /** The style's layer drop shadow. */
  IShadow GetLayerShadow() const;

  void DrawBackground(IGraphics& g, const IRECT& r);
  void DrawLabel(IGraphics& g);
  void DrawValue(IGraphics& g, bool mouseOver);
  void DrawPressableShape(IGraphics& g, EVShape shape, const IRECT& r, bool pressed, bool mouseOver,
                          bool disabled);
  /** Draws with draw(); with the style's shadows on, into a layer over r that gets the style's drop shadow.
   */
  void DrawWithLayerShadow(IGraphics& g, const IRECT& r, const std::function<void()>& draw);
  /** The fading highlight of SplashClickActionFunc while it runs. */
  void DrawSplash(IGraphics& g, const IRECT& clip);

protected:
  IControl* mControl = nullptr;
  IVStyle mStyle;
  bool mLabelInWidget;
  bool mValueInWidget;
  EVShape mShape = EVShape::Rectangle;
  WDL_String mLabelStr;
  WDL_String mValueStr;
  IRECT mWidgetBounds;
  IRECT mLabelBounds;
  IRECT mValueBounds;
  ILayerPtr mShadowedLayer; // last shadowed drawing, reused while the owner is not dirty
};

} // namespace igraphics
} // namespace iplug
