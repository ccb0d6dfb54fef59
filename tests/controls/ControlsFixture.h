#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IGraphicsHeadless.h"
#include "IParam.h"
#include "IPlugTest.h"
#include "IVStyle.h"

// A plug-in with one parameter of each kind the caption meets, recording what the editor sends it.
class ControlsTestPlugin : public iplug::IPlugTest
{
public:
  enum
  {
    kEnum = 0, // "One", "Two", "Three", default "Two"
    kInt,      // 30..100 ms, default 56
    kPercent,  // 0..100 %, default 30
    kSlot,     // "Slot 1" .. "Slot 12", default "Slot 1"
    kNumParams
  };

  struct Message
  {
    int tag;
    int ctrlTag;
    std::string data;
    const void* address; // the sender's data; valid only while the sender lives
  };

  static iplug::Config MakeConfig()
  {
    iplug::Config config;
    config.nParams = kNumParams;
    config.nPresets = 1;
    config.channelIOStr = "1-1 2-2";
    config.pluginName = "ControlsTest";
    config.uniqueID = iplug::MakeFourCC("zOD5");
    return config;
  }

  ControlsTestPlugin() : IPlugTest(iplug::InstanceInfo{}, MakeConfig())
  {
    GetParam(kEnum)->InitEnum("Springs Number", 1, 3);
    GetParam(kEnum)->SetDisplayText(0, "One");
    GetParam(kEnum)->SetDisplayText(1, "Two");
    GetParam(kEnum)->SetDisplayText(2, "Three");
    GetParam(kInt)->InitInt("Time", 56, 30, 100, "ms");
    GetParam(kPercent)->InitPercentage("Mix", 30);
    GetParam(kSlot)->InitEnum("Slot", 0, 12);
    for (int i = 0; i < 12; ++i)
      GetParam(kSlot)->SetDisplayText(i, ("Slot " + std::to_string(i + 1)).c_str());
  }

  bool OnMessage(int msgTag, int ctrlTag, int dataSize, const void* pData) override
  {
    messages.push_back({msgTag, ctrlTag, std::string(static_cast<const char*>(pData), dataSize), pData});
    return true;
  }
  void OnParamChange(int paramIdx) override { changes.push_back(paramIdx); }
  void ProcessBlock(iplug::sample**, iplug::sample**, int) override {}

  std::vector<Message> messages;
  std::vector<int> changes;
};

// A headless surface wired to the plug-in as an open editor would be.
class ControlsFixture : public ::testing::Test
{
protected:
  using IRECT = iplug::igraphics::IRECT;
  using IMouseMod = iplug::igraphics::IMouseMod;

  ControlsFixture() { plug.SetUI(ui.get(), ui.get()); }
  ~ControlsFixture() override
  {
    plug.SetUI(nullptr, nullptr);
    ui.reset();
  }

  /** A surface of that size, scale and frame rate, with the framework's default text font loaded from the
   *  resources, so texts in golden pictures do not depend on the fonts installed. */
  std::unique_ptr<iplug::igraphics::IGraphicsHeadless> MakeSurface(int w, int h, float scale = 1.f,
                                                                   int fps = 60)
  {
    auto surface = std::make_unique<iplug::igraphics::IGraphicsHeadless>(plug, w, h, fps, scale);
    surface->LoadFont(iplug::igraphics::DEFAULT_FONT, VC_RESOURCE_DIR "/Roboto-Regular.ttf");
    return surface;
  }

  /** Replaces the surface by a new one (see MakeSurface). */
  void NewSurface(int w, int h, float scale = 1.f, int fps = 60)
  {
    plug.SetUI(nullptr, nullptr);
    ui = MakeSurface(w, h, scale, fps);
    plug.SetUI(ui.get(), ui.get());
  }

  static std::string GoldenPath(const char* name)
  {
    return std::string(VC_CONTROLS_TEST_DIR) + "/golden/" + name;
  }

  template <class T>
  T* Attach(T* control)
  {
    ui->AttachControl(control);
    return control;
  }

  void Click(float x, float y, const IMouseMod& mod)
  {
    ui->OnMouseDown(x, y, mod);
    ui->OnMouseUp(x, y, mod);
  }

  void ChooseMenuItem(int idx)
  {
    ASSERT_TRUE(ui->IsPopupMenuOpen());
    const IRECT r = ui->GetPopupMenuItemRect(idx);
    Click(r.MW(), r.MH(), IMouseMod(true));
    ASSERT_FALSE(ui->IsPopupMenuOpen());
  }

  void DismissMenu()
  {
    ASSERT_TRUE(ui->IsPopupMenuOpen());
    Click(1.f, 1.f, IMouseMod(true));
    ASSERT_FALSE(ui->IsPopupMenuOpen());
  }

  /** The texts and checked flags of the open menu. */
  std::vector<std::pair<std::string, bool>> OpenMenu() const
  {
    std::vector<std::pair<std::string, bool>> items;
    if (const auto* menu = ui->GetOpenPopupMenu())
      for (int i = 0; i < menu->NItems(); ++i)
        items.emplace_back(menu->GetItem(i)->GetText(), menu->GetItem(i)->GetChecked());
    return items;
  }

  /** Every device pixel of the last frame, row by row. */
  std::vector<iplug::igraphics::IColor> Frame() const
  {
    std::vector<iplug::igraphics::IColor> pixels;
    for (int y = 0; y < ui->ImageHeight(); ++y)
      for (int x = 0; x < ui->ImageWidth(); ++x)
        pixels.push_back(ui->GetPixel(x, y));
    return pixels;
  }

  /** The smallest box of device pixels (right and bottom exclusive) where the last frame differs from an
   *  earlier one; empty when none differs. */
  IRECT ChangedArea(const std::vector<iplug::igraphics::IColor>& before) const
  {
    int l = ui->ImageWidth(), t = ui->ImageHeight(), r = -1, b = -1;
    for (int y = 0; y < ui->ImageHeight(); ++y)
      for (int x = 0; x < ui->ImageWidth(); ++x)
        if (!(ui->GetPixel(x, y) == before[static_cast<size_t>(y * ui->ImageWidth() + x)]))
        {
          l = std::min(l, x);
          t = std::min(t, y);
          r = std::max(r, x + 1);
          b = std::max(b, y + 1);
        }
    return r < 0 ? IRECT() : IRECT(float(l), float(t), float(r), float(b));
  }

  /** The box a dot of radius 5 centred on the whole-pixel point (x, y) covers. */
  static IRECT DotArea(int x, int y) { return IRECT(float(x - 5), float(y - 5), float(x + 5), float(y + 5)); }

  int HostParamChanges(int paramIdx) const
  {
    int n = 0;
    for (const auto& e : plug.HostEvents())
      n += e.mKind == iplug::IPlugTest::HostEvent::kParamChange && e.mParamIdx == paramIdx;
    return n;
  }

  ControlsTestPlugin plug;
  std::unique_ptr<iplug::igraphics::IGraphicsHeadless> ui =
      std::make_unique<iplug::igraphics::IGraphicsHeadless>(plug, 300, 200, 60, 1.f);
};

/** A style that draws nothing of its own, so what a test reads back is only what the control adds. */
inline iplug::igraphics::IVStyle InvisibleStyle()
{
  using namespace iplug::igraphics;
  IVStyle style;
  style.drawFrame = false;
  style.drawShadows = false;
  for (int i = kBG; i <= kHL; ++i)
    style.colorSpec[i] = IColor(0, 0, 0, 0);
  return style;
}

/** Colours compared channel by channel with a small tolerance (pixels are read back unpremultiplied). */
inline ::testing::AssertionResult ColorNear(const iplug::igraphics::IColor& actual,
                                            const iplug::igraphics::IColor& expected, int tolerance = 2)
{
  auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
  if (near(actual.A, expected.A) && near(actual.R, expected.R) && near(actual.G, expected.G) &&
      near(actual.B, expected.B))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.A << "," << actual.R << "," << actual.G << "," << actual.B << ") != (" << expected.A
         << "," << expected.R << "," << expected.G << "," << expected.B << ")";
}

/** A translucent colour drawn over an opaque one. */
inline iplug::igraphics::IColor Over(const iplug::igraphics::IColor& fg, const iplug::igraphics::IColor& bg)
{
  auto mix = [&](int f, int b) { return (f * fg.A + b * (255 - fg.A) + 127) / 255; };
  return iplug::igraphics::IColor(255, mix(fg.R, bg.R), mix(fg.G, bg.G), mix(fg.B, bg.B));
}
