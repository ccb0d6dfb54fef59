#include "ZCaptionControl.h"

#include <cstring>

#include "IGraphics.h"
#include "IParam.h"

using namespace iplug;
using namespace iplug::igraphics;

namespace
{
constexpr int kCheckedFlag = 4;
constexpr double kCoarseGearing = 4.0;
constexpr double kFineGearing = 40.0;
constexpr float kValueTextInset = 6.f;
constexpr int kDotInset = 7;
} // namespace

ZCaptionControl::ZCaptionControl(const IRECT& bounds, int paramIdx, const IText& text, const IVStyle& style,
                                 int bgAlpha, const char* label)
    : ICaptionControl(bounds, paramIdx, text, IColor(bgAlpha, 0, 0, 0), true),
      IVectorBase(style, false, false)
{
  AttachIControl(this, label);
  // Draw shows the value inside the widget, never in a band below it: MakeRects must keep no such band, so
  // that frame, shadow offset and widget fraction alone set the widget, and the mouse target is the box.
  mValueInWidget = true;
  // Double clicks must reach OnMouseDblClick (the value prompt) rather than a second mouse-down.
  mDblAsSingleClick = false;
}

ZCaptionControl::ZCaptionControl(const IRECT& bounds, IActionFunction action, const IText& text,
                                 const IVStyle& style, int bgAlpha, const char* label)
    : ZCaptionControl(bounds, -1, text, style, bgAlpha, label)
{
  SetActionFunction(std::move(action));
}

void ZCaptionControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (mod.L)
  {
    // Alt is tested before the parameter type, so it also resets enumerated parameters.
    if (mod.A)
      SetValueToDefault(GetValIdxForPos(x, y));
    else if (const IParam* pParam = GetParam(0); pParam && pParam->Type() == kTypeEnum)
      ShowValueMenu(0);
  }
  else if (mod.R)
  {
    ShowLinkMenuAt(*this, x, y);
  }
}

void ZCaptionControl::OnMouseDrag(float, float, float, float dY, const IMouseMod& mod)
{
  const IParam* pParam = GetParam(0);
  if (GetParamIdx(0) < 0 || !pParam)
    return;

  // Start from the parameter every time: the host may have moved it since the last event.
  SetValue(pParam->GetNormalized(), 0);
  const double gearing = IsFineControl(mod) ? kFineGearing : kCoarseGearing;
  const IRECT& r = GetRECT();
  const float negHeight = r.T - r.B;
  SetValue(GetValue(0) + static_cast<double>(dY) / static_cast<double>(negHeight) / gearing, 0);
  SetDirty(true, -1);
}

void ZCaptionControl::OnMouseDblClick(float, float, const IMouseMod&)
{
  if (GetParamIdx(0) >= 0)
  {
    PromptUserInput(GetRECT(), 0);
  }
  else if (auto* pUI = GetUI())
  {
    pUI->CreateTextEntry(*this, GetText(), GetRECT(), GetStr(), 0);
  }
}

void ZCaptionControl::OnMouseOver(float, float, const IMouseMod&)
{
  const IParam* pParam = GetParam(0);
  if (!GetUI() || !pParam || pParam->Type() == kTypeEnum)
    return;
  mMouseIsOver = true;
  GetUI()->SetMouseCursor(ECursor::SIZENS);
  SetDirty(false, -1);
}

void ZCaptionControl::OnMouseOut()
{
  if (!mMouseIsOver)
    return;
  mMouseIsOver = false;
  if (auto* pUI = GetUI())
    pUI->SetMouseCursor(ECursor::ARROW);
  SetDirty(false, -1);
}

void ZCaptionControl::OnResize()
{
  SetTargetRECT(MakeRects(GetRECT(), false));
  mMouseIsOver = false;
}

void ZCaptionControl::OnPopupMenuSelection(IPopupMenu* pMenu, int valIdx)
{
  if (linkMenuOpen && pMenu)
  {
    OnLinkMenuSelection(pMenu, valIdx, *this);
  }
  else
  {
    // Value menus, prompts, and a dismissed link menu: the framework sets the value; the unchanged value is
    // sent again when nothing was chosen.
    IControl::OnPopupMenuSelection(pMenu, valIdx);
    SetDirty(true, -1);
  }
  linkMenuOpen = false;
}

void ZCaptionControl::OnTextEntryCompletion(const char* str, int)
{
  SetStr(str);
  SetDirty(true, -1);
  if (auto action = GetActionFunction())
    action(this);
}

void ZCaptionControl::UpdateStringFromParam()
{
  const IParam* pParam = GetParam(0);
  if (!pParam)
    return;
  WDL_String display;
  pParam->GetDisplay(pParam->Value(), false, display, true);
  // The space goes in even when the unit label is empty.
  display.Append(" ");
  display.Append(pParam->GetLabel());
  SetStr(display.Get());
}

void ZCaptionControl::Draw(IGraphics& g)
{
  const IRECT& r = GetRECT();
  DrawBackground(g, r);
  DrawLabel(g);

  const bool shadows = GetStyle().drawShadows;
  if (shadows)
    g.StartLayer(this, r, false);
  DrawPressableShape(g, GetShape(), GetWidgetBounds(), false, mMouseIsOver, IsDisabled());
  if (shadows)
  {
    const IVStyle& style = GetStyle();
    ILayerPtr layer = g.EndLayer();
    g.ApplyLayerDropShadow(layer,
                           IShadow(IPattern(style.GetColor(kSH)), style.layerShadowBlur, style.layerShadowX,
                                   style.layerShadowY, style.layerShadowOpacity, true));
    g.DrawLayer(layer, nullptr);
  }

  UpdateStringFromParam();
  const IRECT& w = GetWidgetBounds();
  g.DrawText(GetStyle().valueText, GetStr(), IRECT(w.L + kValueTextInset, w.T, w.R - kValueTextInset, w.B),
             nullptr);

  DrawLinkDot(g, static_cast<int>(r.R - kDotInset), static_cast<int>(r.B - kDotInset));
}

void ZCaptionControl::ShowValueMenu(int valIdx)
{
  const IParam* pParam = GetParam(valIdx);
  if (!pParam)
    return;

  const int n = pParam->NDisplayTexts();
  WDL_String current;
  pParam->GetDisplay(pParam->Value(), false, current, true);

  // Not a link menu: the choice goes to the framework, which sets the parameter to the item's index.
  linkMenu.Clear(true);
  for (int i = 0; i < n; ++i)
  {
    const char* text = pParam->GetDisplayText(i);
    linkMenu.AddItem(text, std::strcmp(text, current.Get()) == 0 ? kCheckedFlag : 0, -1);
  }
  if (auto* pUI = GetUI())
    pUI->CreatePopupMenu(*this, linkMenu, GetRECT(), valIdx);
}

void ZCaptionControl::SetText(const char* str)
{
  mStr.Set(str ? str : "");
  SetDirty(false, -1);
}
