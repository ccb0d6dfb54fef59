/*
 * Draws a multi-state switch in vector style on top of ISwitchControlBase, which steps through the
 * states. Each Draw rebuilds the value text, from the parameter when one is bound. The shape looks
 * pressed only while mMouseDown is set. The splash click action drives the fading highlight that
 * DrawSplash paints.
 */
#include "IVSwitchControl.h"

#include "../IParam.h"
#include "IGraphics.h"

#include <string>

namespace iplug
{
namespace igraphics
{

IVSwitchControl::IVSwitchControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                                 bool valueInButton)
    : ISwitchControlBase(bounds, paramIdx, SplashClickActionFunc), IVectorBase(style, false, valueInButton)
{
  AttachIControl(this, label);
  mText = style.valueText;
}

void IVSwitchControl::OnResize()
{
  SetTargetRECT(MakeRects(mRECT));
}

void IVSwitchControl::UpdateValueStr()
{
  // With a parameter, the real value is formatted. Without one, the state is shown counting from
  // 1, for example index 2 as "3".
  if (const IParam* param = GetParam())
  {
    WDL_String display;
    param->GetDisplay(param->FromNormalized(GetValue()), false, display, true);
    SetValueStr(display.Get());
  }
  else
    SetValueStr(std::to_string(GetSelectedIdx() + 1).c_str());
}

void IVSwitchControl::DrawWidget(IGraphics& g)
{
  // The pressed look follows mMouseDown rather than the value.
  DrawPressableShape(g, mShape, mWidgetBounds, mMouseDown, mMouseIsOver, IsDisabled());
}

void IVSwitchControl::Draw(IGraphics& g)
{
  DrawBackground(g, mRECT);
  DrawLabel(g);
  DrawWithLayerShadow(g, mRECT, [&] { DrawWidget(g); });
  // Refreshed every frame, so value changes made elsewhere appear without a separate SetValueStr
  // call.
  UpdateValueStr();
  DrawValue(g, mMouseIsOver);
}

} // namespace igraphics
} // namespace iplug
