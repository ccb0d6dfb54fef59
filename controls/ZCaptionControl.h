#pragma once

#include "ICaptionControl.h"
#include "IVectorBase.h"
#include "ZSharedControl.h"

/** Shows one parameter's value as text in a vector-style box. Drag vertically to change it, left-click an
 *  enumerated parameter for a menu of its values, Alt+left-click for the default, double-click for the value
 *  prompt, right-click for the link menu. UI thread only. */
class ZCaptionControl : public iplug::igraphics::ICaptionControl,
                        public iplug::igraphics::IVectorBase,
                        public ZSharedControl
{
public:
  ZCaptionControl(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IText& text,
                  const iplug::igraphics::IVStyle& style, int bgAlpha, const char* label);
  /** A caption without a parameter: its text comes from entries, and the action runs on every change. */
  ZCaptionControl(const iplug::igraphics::IRECT& bounds, iplug::igraphics::IActionFunction action,
                  const iplug::igraphics::IText& text, const iplug::igraphics::IVStyle& style, int bgAlpha,
                  const char* label);
  ~ZCaptionControl() override = default;

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnResize() override;
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* pMenu, int valIdx) override;
  void OnTextEntryCompletion(const char* str, int valIdx) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  /** Menu of the parameter's display texts, the current one checked. */
  virtual void ShowValueMenu(int valIdx);

  /** Replaces the displayed string and redraws, without comparing with the old one. */
  void SetText(const char* str);
  using ICaptionControl::SetText;

  /** Shift or Ctrl make the drag ten times finer. */
  static bool IsFineControl(const iplug::igraphics::IMouseMod& mod) noexcept { return mod.S || mod.C; }

protected:
  /** Rewrites the displayed string from the bound parameter: its display text, a space and its unit. */
  void UpdateStringFromParam();
};
