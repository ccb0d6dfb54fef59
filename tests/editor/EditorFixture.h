#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "IGraphicsHeadless.h"
#include "MainGUI.h"
#include "plugin/VelmoraCoilwave.h"

// The plug-in with an editor opened the way the framework opens one: make-graphics slot, layout slot,
// OnUIOpen; closed with OnUIClose before the surface goes.
class EditorFixture : public ::testing::Test
{
protected:
  using IRECT = iplug::igraphics::IRECT;
  using IMouseMod = iplug::igraphics::IMouseMod;

  EditorFixture()
  {
    plug.Start(48000., 512, 2);
    Open();
  }
  ~EditorFixture() override { Close(); }

  void Open()
  {
    ui.reset(plug.mMakeGraphicsFunc());
    plug.SetUI(ui.get(), ui.get());
    plug.mLayoutFunc(ui.get());
    plug.OnUIOpen();
  }

  void Close()
  {
    if (!ui)
      return;
    plug.OnUIClose();
    plug.SetUI(nullptr, nullptr);
    ui.reset();
  }

  MainGUI* Gui() const { return plug.mMainGUI.Get(); }

  void Click(float x, float y, const IMouseMod& mod = IMouseMod(true))
  {
    ui->OnMouseDown(x, y, mod);
    ui->OnMouseUp(x, y, mod);
  }

  VelmoraCoilwave plug{iplug::InstanceInfo{}};
  std::unique_ptr<iplug::igraphics::IGraphics> ui;
};

/** Rectangles compared to the two decimals the layout's worked example gives. */
inline ::testing::AssertionResult RectNear(const iplug::igraphics::IRECT& actual,
                                           const iplug::igraphics::IRECT& expected, float tolerance = 0.005f)
{
  auto near = [tolerance](float a, float b) { return a - b <= tolerance && b - a <= tolerance; };
  if (near(actual.L, expected.L) && near(actual.T, expected.T) && near(actual.R, expected.R) &&
      near(actual.B, expected.B))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.L << ", " << actual.T << ", " << actual.R << ", " << actual.B << ") != ("
         << expected.L << ", " << expected.T << ", " << expected.R << ", " << expected.B << ")";
}
