/*
 * Gathers the look settings of the vector controls into one copyable record. Each field has a
 * default, and one constructor takes all of them in declaration order. Controls copy it into
 * IVectorBase and read colours through GetColor, which indexes the nine-colour spec. DEFAULT_STYLE
 * is a default-built instance used as the controls' default argument.
 */
#pragma once

#include "IColor.h"
#include "IStrokeOptions.h"
#include "IText.h"
#include "IVColorSpec.h"

#include <array>

namespace iplug
{
namespace igraphics
{

/** Style record of the vector controls: six flags, seventeen numbers, three stroke records, nine colours,
 *  label and value texts, in that order. */
struct IVStyle
{
  // IVKnobControl copies this into its cursor-hiding setting for drags.
  bool hideCursor = true;
  bool showLabel = true;
  bool showValue = true;
  bool drawFrame = true;
  bool drawShadows = true;
  bool emboss = false;
  // Corner radius as a fraction of half the shorter side: 0 is square and 1 gives fully round
  // ends. Negative values count as 0.
  float roundness = 0.f;
  float frameThickness = 1.f;
  float pointerThickness = 1.f;
  // Subtracted from the widget's right and bottom edges when drawShadows is set.
  float shadowOffset = 3.f;
  // Offset, blur and opacity of the drop shadow that DrawWithLayerShadow applies to the widget
  // layer.
  float layerShadowX = 0.f;
  float layerShadowY = 0.f;
  float layerShadowBlur = 0.f;
  float layerShadowOpacity = 1.f;
  // Clamped to 0..1 and used to scale the widget about its centre.
  float widgetFrac = 1.f;
  // Pointer start and end as fractions of the knob radius.
  float pointerInnerFrac = 0.2f;
  float pointerOuterFrac = 0.8f;
  float angle = 0.f;
  float valueArcThickness = 2.f;
  float trackArcThickness = 2.f;
  // Normalised point where the knob's value arc starts, mapped into the range
  // startAngle..endAngle.
  float anchor = 0.f;
  // Knob sweep in degrees; a normalised value maps linearly between startAngle and endAngle.
  float startAngle = -135.f;
  float endAngle = 135.f;
  // Index 0 strokes frames and the knob track, 1 the value arc and 2 the pointer.
  std::array<IStrokeOptions, 3> strokeOptions{};
  IVColorSpec colorSpec;
  // The label is top-aligned and the value bottom-aligned, matching the bands MakeRects reserves
  // at the top and bottom.
  IText labelText = IText(DEFAULT_TEXT_SIZE, COLOR_BLACK, DEFAULT_FONT, EAlign::Center, EVAlign::Top);
  IText valueText = IText(DEFAULT_TEXT_SIZE, COLOR_BLACK, DEFAULT_FONT, EAlign::Center, EVAlign::Bottom);

  IVStyle() = default;
  IVStyle(bool hideCursor_, bool showLabel_, bool showValue_, bool drawFrame_, bool drawShadows_,
          bool emboss_, float roundness_, float frameThickness_, float pointerThickness_, float shadowOffset_,
          float layerShadowX_, float layerShadowY_, float layerShadowBlur_, float layerShadowOpacity_,
          float widgetFrac_, float pointerInnerFrac_, float pointerOuterFrac_, float angle_,
          float valueArcThickness_, float trackArcThickness_, float anchor_, float startAngle_,
          float endAngle_, const std::array<IStrokeOptions, 3>& strokeOptions_, const IVColorSpec& colorSpec_,
          const IText& labelText_, const IText& valueText_)
      : hideCursor(hideCursor_), showLabel(showLabel_), showValue(showValue_), drawFrame(drawFrame_),
        drawShadows(drawShadows_), emboss(emboss_), roundness(roundness_), frameThickness(frameThickness_),
        pointerThickness(pointerThickness_), shadowOffset(shadowOffset_), layerShadowX(layerShadowX_),
        layerShadowY(layerShadowY_), layerShadowBlur(layerShadowBlur_),
        layerShadowOpacity(layerShadowOpacity_), widgetFrac(widgetFrac_), pointerInnerFrac(pointerInnerFrac_),
        pointerOuterFrac(pointerOuterFrac_), angle(angle_), valueArcThickness(valueArcThickness_),
        trackArcThickness(trackArcThickness_), anchor(anchor_), startAngle(startAngle_), endAngle(endAngle_),
        strokeOptions(strokeOptions_), colorSpec(colorSpec_), labelText(labelText_), valueText(valueText_)
  {
  }

  const IColor& GetColor(int idx) const noexcept { return colorSpec.GetColor(idx); }
};

// Default style argument of the vector control constructors.
inline const IVStyle DEFAULT_STYLE{};

} // namespace igraphics
} // namespace iplug
