#pragma once

#include "IBlend.h"
#include "IGEditorDelegate.h"
#include "IGraphicsConstants.h"
#include "IMouseMod.h"
#include "IPopupMenu.h"
#include "IRECT.h"
#include "IText.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace iplug
{
class IParam;

namespace igraphics
{

class IGraphics;
class IControl;

using IActionFunction = std::function<void(IControl*)>;
/** Draws a running animation; progress 0..1 is read with IControl::GetAnimationProgress. */
using IAnimationFunction = std::function<void(IControl*)>;

/** Starts a control's short click highlight from the last mouse-down point. */
extern const IActionFunction SplashClickActionFunc;
/** Does nothing; for controls that need an action slot filled. */
extern const IActionFunction EmptyClickActionFunc;

/** Something drawn in the editor that may be bound to parameters and reacts to the mouse. Every hook is
 * called on the UI thread. */
class IControl
{
public:
  IControl(const IRECT& bounds, int paramIdx = -1, IActionFunction action = nullptr);
  IControl(const IRECT& bounds, IActionFunction action);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Hooks (UI thread).
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod);
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  virtual void OnResize() {}
  virtual void OnPopupMenuSelection(IPopupMenu* menu, int valIdx);
  virtual void OnTextEntryCompletion(const char* str, int valIdx);
  virtual void Draw(IGraphics& g) = 0;
  virtual void OnInit() {}
  virtual void OnAttached() {}

  /** A value from the plug-in side: sets it without sending it back. UI thread. */
  virtual void SetValueFromDelegate(double normalizedValue, int valIdx = 0);
  /** Clamps the values, marks the control for redraw and, with trigger, sends the bound values to the
   * plug-in, updates the other controls of those parameters and runs the action function. UI thread. */
  virtual void SetDirty(bool triggerAction = true, int valIdx = -1);
  virtual void SetClean() noexcept { mDirty = false; }
  virtual bool IsDirty();

  IGraphics* GetUI() const noexcept { return mGraphics; }
  IGEditorDelegate* GetDelegate() const noexcept;

  const IRECT& GetRECT() const noexcept { return mRECT; }
  void SetRECT(const IRECT& r);
  const IRECT& GetTargetRECT() const noexcept { return mTargetRECT; }
  void SetTargetRECT(const IRECT& r) noexcept { mTargetRECT = r; }
  void SetTargetAndDrawRECTs(const IRECT& r);

  int NVals() const noexcept { return static_cast<int>(mVals.size()); }
  const IParam* GetParam(int valIdx = 0) const;
  int GetParamIdx(int valIdx = 0) const noexcept;
  void SetParamIdx(int paramIdx, int valIdx = 0);
  double GetValue(int valIdx = 0) const noexcept;
  void SetValue(double normalizedValue, int valIdx = 0);
  void SetValueToDefault(int valIdx = -1);
  virtual int GetValIdxForPos(float x, float y) const;

  /** Opens the surface's value prompt for a parameter-bound value, over the control or over bounds. */
  void PromptUserInput(int valIdx = 0);
  void PromptUserInput(const IRECT& bounds, int valIdx = 0);
  bool GetPromptsAllowed() const noexcept { return mPromptsAllowed; }
  void SetPromptsAllowed(bool allowed) noexcept { mPromptsAllowed = allowed; }

  virtual void Hide(bool hide);
  bool IsHidden() const noexcept { return mHide; }
  virtual void SetDisabled(bool disable);
  bool IsDisabled() const noexcept { return mDisabled; }
  void SetIgnoreMouse(bool ignore) noexcept { mIgnoreMouse = ignore; }
  bool GetIgnoreMouse() const noexcept { return mIgnoreMouse; }
  bool GetMouseIsOver() const noexcept { return mMouseIsOver; }
  bool GetMouseDblAsSingleClick() const noexcept { return mDblAsSingleClick; }
  void SetMouseDblAsSingleClick(bool single) noexcept { mDblAsSingleClick = single; }

  void SetBlend(const IBlend& blend) noexcept
  {
    mDirty = mDirty || blend.mMethod != mBlend.mMethod || blend.mWeight != mBlend.mWeight;
    mBlend = blend;
  }
  const IBlend* GetBlend() const noexcept { return &mBlend; }

  void SetActionFunction(IActionFunction action) { mActionFunc = std::move(action); }
  IActionFunction GetActionFunction() const { return mActionFunc; }

  void SetTooltip(const char* str) { mTooltip = str ? str : ""; }
  const char* GetTooltip() const noexcept { return mTooltip.c_str(); }

  int GetTag() const noexcept { return mTag; }
  const char* GetGroup() const noexcept { return mGroup.c_str(); }
  const IText& GetText() const noexcept { return mText; }
  void SetText(const IText& text) { mText = text; }

  // Animation (UI thread): a function redrawn at each frame until its duration has passed.
  void SetAnimation(IAnimationFunction func, int durationMs);
  /** Draws one frame of a running animation and ends it once done. Called by the surface before drawing. */
  void Animate();
  bool IsAnimating() const noexcept { return static_cast<bool>(mAnimationFunc); }
  /** 0 at the start of the animation, 1 at its end. */
  double GetAnimationProgress() const noexcept;
  float GetLastMouseDownX() const noexcept { return mMouseDownX; }
  float GetLastMouseDownY() const noexcept { return mMouseDownY; }

  /** Everything the control's drawing covers: its rectangle, and what it draws past its edges (labels hung
   * below it, say). The surface repaints this area with the control and clears it when the control moves
   * or hides, so partial frames show what whole frames do. */
  virtual IRECT GetDrawExtent() const { return mRECT; }
  /** Where the control was last drawn, its extent then (empty when it has not been or is hidden); the
   * surface repaints it. */
  const IRECT& GetDrawnRECT() const noexcept { return mDrawnRECT; }
  void SetDrawnRECT(const IRECT& r) noexcept { mDrawnRECT = r; }

  /** Set by the surface when the control is attached. */
  void SetAttachment(IGraphics* graphics, int tag, const char* group);

protected:
  struct ValueSlot
  {
    int paramIdx = -1;
    double value = 0.;
  };

  IRECT mRECT;
  IRECT mTargetRECT;
  IRECT mDrawnRECT;
  IGraphics* mGraphics = nullptr;
  std::vector<ValueSlot> mVals;
  IActionFunction mActionFunc;
  IAnimationFunction mAnimationFunc;
  std::chrono::steady_clock::time_point mAnimationStart;
  int mAnimationDurationMs = 0;
  IBlend mBlend;
  IText mText;
  std::string mTooltip;
  std::string mGroup;
  int mTag = -1;
  float mMouseDownX = 0.f;
  float mMouseDownY = 0.f;
  bool mDirty = true;
  bool mHide = false;
  bool mDisabled = false;
  bool mIgnoreMouse = false;
  bool mMouseIsOver = false;
  bool mDblAsSingleClick = false;
  bool mPromptsAllowed = true;
};

} // namespace igraphics
} // namespace iplug
