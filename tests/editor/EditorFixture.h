/*
 * Gives each editor test a started plug-in whose editor is opened through an EditorController onto
 * a headless surface, plus helpers for clicking and for comparing rectangles. The constructor
 * installs the surface factory before Start and Open, so every Open builds a fresh headless
 * surface at the plug-in's editor size and frame rate, reading resources from the module's folder.
 * The destructor closes the editor again. Tests reach the live surface through ui and the
 * plug-in's MainGUI through Gui(); both are null while the editor is closed.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "EditorController.h"
#include "IGraphicsHeadless.h"
#include "MainGUI.h"
#include "ModuleResources.h"
#include "plugin/VelmoraCoilwave.h"

// The plug-in with its editor opened through the framework's editor controller, on a headless surface
// that reads the resources the way the plug-in's own surface does.
class EditorFixture : public ::testing::Test
{
protected:
  using IRECT = iplug::igraphics::IRECT;
  using IMouseMod = iplug::igraphics::IMouseMod;

  EditorFixture()
  {
    // The factory has to be in place before Open below, which builds its surface through it; it
    // captures this so the surface is made for the fixture's own plug member.
    plug.mMakeGraphicsFunc = [this]() { return MakeHeadless(plug); };
    plug.Start(48000., 512, 2);
    Open();
  }
  ~EditorFixture() override { Close(); }

  static iplug::igraphics::IGraphics* MakeHeadless(iplug::IGEditorDelegate& dlg)
  {
    auto* surface = new iplug::igraphics::IGraphicsHeadless(
        dlg, VelmoraCoilwave::kEditorWidth, VelmoraCoilwave::kEditorHeight, VelmoraCoilwave::kEditorFPS, 1.f);
    surface->SetResourcePath(ModuleResources::Folder().c_str());
    return surface;
  }

  void Open()
  {
    ui = editor.Open(nullptr);
    // An ASSERT inside a helper only returns from the helper, so a failed open leaves ui null for
    // the test that called it.
    ASSERT_NE(ui, nullptr);
  }

  void Close()
  {
    editor.Close();
    // Cleared so that a closed editor's surface is not reached through ui afterwards.
    ui = nullptr;
  }

  MainGUI* Gui() const { return plug.mMainGUI.Get(); }

  // A press and a release at the same point, which is enough for buttons, the about box and the
  // caption menu to take the click.
  void Click(float x, float y, const IMouseMod& mod = IMouseMod(true))
  {
    ui->OnMouseDown(x, y, mod);
    ui->OnMouseUp(x, y, mod);
  }

  // Declared before editor: members are built in this order and destroyed in reverse, so the
  // controller does not outlive the plug-in it is given.
  VelmoraCoilwave plug{iplug::InstanceInfo{}};
  iplug::igraphics::EditorController editor{plug};
  iplug::igraphics::IGraphics* ui = nullptr;
};

/** Rectangles compared to the two decimals the layout's worked example gives. */
inline ::testing::AssertionResult RectNear(const iplug::igraphics::IRECT& actual,
                                           const iplug::igraphics::IRECT& expected, float tolerance = 0.005f)
{
  // The tolerance is inclusive on both sides, so a difference of exactly 0.005 still passes.
  auto near = [tolerance](float a, float b) { return a - b <= tolerance && b - a <= tolerance; };
  if (near(actual.L, expected.L) && near(actual.T, expected.T) && near(actual.R, expected.R) &&
      near(actual.B, expected.B))
    return ::testing::AssertionSuccess();
  // The failure message prints both rectangles as (L, T, R, B) so a mismatch shows which edge
  // moved.
  return ::testing::AssertionFailure()
         << "(" << actual.L << ", " << actual.T << ", " << actual.R << ", " << actual.B << ") != ("
         << expected.L << ", " << expected.T << ", " << expected.R << ", " << expected.B << ")";
}
