#pragma once

#include "IGraphics.h"
#include "IVStyle.h"
#include "WDL_String.h"

#include <string>

/** The editor: builds the frame, footer, buttons, springs panel and knobs into a surface, and animates the
 *  spring pictures from the idle hook. It owns none of the controls (the surface does); only its fields. */
class MainGUI
{
public:
  /** Builds the whole editor into the surface; the title is read during the call only. UI thread. */
  MainGUI(iplug::igraphics::IGraphics* pGraphics, const char* title);
  MainGUI(const MainGUI&) = delete;
  MainGUI& operator=(const MainGUI&) = delete;
  ~MainGUI() = default;

  /** Shows one, two or three spring pictures (springsValue 0, 1, 2) and lights each by its level, which
   *  follows twice the spring's peak and fades by 0.0125 per call. Reads the peaks, never writes them.
   *  Idle timer thread (the host's UI thread). */
  void UpdateSprings(const double* peaks, int springsValue);

  // Read by tests and by the editor's own actions.
  const double* Levels() const noexcept { return mLevels; }
  const WDL_String& PresetPath() const noexcept { return mPresetPath; }
  const iplug::igraphics::IRECT& FooterLeftRect() const noexcept { return mFooterLeftRect; }
  const iplug::igraphics::IRECT& MainRect() const noexcept { return mMainRect; }
  const iplug::igraphics::IRECT& FooterRightRect() const noexcept { return mFooterRightRect; }

  /** The text and caption of the about box. */
  static const char* AboutText() noexcept;
  static const char* AboutCaption() noexcept;

  /** Name offered by SAVE for a stored path: everything after its last '/' or '\'. */
  static void DefaultSaveName(const char* path, WDL_String& out);

  /** Tells the user in the message box that LOAD (Open) or SAVE (Save) of path failed, and why. UI thread
   *  (the plug-in's message hook, within the button's action). */
  void ShowPresetFileFailure(iplug::igraphics::EFileAction action, const char* path,
                             const char* whyNot) const;
  /** The caption of the editor's own messages, and their texts. */
  static const char* MessageCaption() noexcept;
  static std::string PresetFileFailureText(iplug::igraphics::EFileAction action, const char* path,
                                           const char* whyNot);
  static const char* NoDialogProgramText() noexcept;

  /** Spring picture tags: grey (unlit) picture of spring i = kCtrlTagSpringGrey + i, coloured =
   * kCtrlTagSpringLit + i. */
  static constexpr int kCtrlTagSpringGrey = 994;
  static constexpr int kCtrlTagSpringLit = 997;

private:
  void LayoutControls();
  void AttachButtons(iplug::igraphics::IGraphics* pGraphics);
  /** False, after telling the user what to install, when the surface has no way to ask for a file. */
  static bool CanAskForFile(iplug::igraphics::IGraphics& ui);
  void LoadPreset(iplug::igraphics::IControl* pCaller);
  void SavePreset(iplug::igraphics::IControl* pCaller);
  void SetPictureRect(int tag, const iplug::igraphics::IRECT& r) const;
  void HidePicture(int tag, bool hide) const;

  iplug::igraphics::IGraphics* mGraphics = nullptr;
  double mLevels[3] = {0.0, 0.0, 0.0};
  WDL_String mPresetPath;
  iplug::igraphics::IRECT mFooterLeftRect;
  iplug::igraphics::IRECT mMainRect;
  iplug::igraphics::IRECT mFooterRightRect;
  iplug::igraphics::IVStyle mCaptionStyle;
  iplug::igraphics::IVStyle mAboutButtonStyle;
  iplug::igraphics::IVStyle mGroupStyle;
  iplug::igraphics::IVStyle mButtonStyle;
  iplug::igraphics::IVStyle mKnobStyle;
  iplug::igraphics::IText mGroupLabelText;
  iplug::igraphics::IText mCaptionText;
  iplug::igraphics::IText mKnobValueText;
  iplug::igraphics::IText mAccentText;
  iplug::igraphics::IText mLightText;
};
