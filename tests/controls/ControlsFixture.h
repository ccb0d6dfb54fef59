#pragma once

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
    kPercent   // 0..100 %, default 30
  };

  struct Message
  {
    int tag;
    int ctrlTag;
    std::string data;
  };

  static iplug::Config MakeConfig()
  {
    iplug::Config config;
    config.nParams = 3;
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
  }

  bool OnMessage(int msgTag, int ctrlTag, int dataSize, const void* pData) override
  {
    messages.push_back({msgTag, ctrlTag, std::string(static_cast<const char*>(pData), dataSize)});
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
