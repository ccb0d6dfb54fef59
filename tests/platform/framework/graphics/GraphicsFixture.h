#pragma once

#include "IControls.h"
#include "IGraphicsHeadless.h"
#include "IParam.h"
#include "IPlugTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gfxtest
{

using namespace iplug;
using namespace iplug::igraphics;

enum ETestParam
{
  kCount = 0, // enumerated: "One", "Two", "Three"
  kTime,      // integer 1..100 ms
  kMix,       // percentage 0..100
  kSwitch,    // enumerated: "Off", "On"
  kNumTestParams
};

inline Config TestConfig()
{
  Config c;
  c.nParams = kNumTestParams;
  c.nPresets = 1;
  c.channelIOStr = "1-1 2-2";
  c.pluginName = "GraphicsProbe";
  c.plugHasUI = true;
  c.plugWidth = 200;
  c.plugHeight = 100;
  return c;
}

/** A plug-in with a few parameters that records what reached it from the editor. */
class ProbePlugin : public IPlugTest
{
public:
  ProbePlugin() : IPlugTest(InstanceInfo(), TestConfig())
  {
    GetParam(kCount)->InitEnum("Count", 1, 3);
    GetParam(kCount)->SetDisplayText(0, "One");
    GetParam(kCount)->SetDisplayText(1, "Two");
    GetParam(kCount)->SetDisplayText(2, "Three");
    GetParam(kTime)->InitInt("Time", 20, 1, 100, "ms");
    GetParam(kMix)->InitPercentage("Mix", 30.);
    GetParam(kSwitch)->InitEnum("Switch", 0, 2);
    GetParam(kSwitch)->SetDisplayText(0, "Off");
    GetParam(kSwitch)->SetDisplayText(1, "On");
  }

  void OnParamChange(int paramIdx) override { changes.push_back(paramIdx); }

  std::vector<int> changes;
};

/** Path of a file in the test data folder. */
inline std::string DataPath(const char* name)
{
  return std::string(VC_GFX_TEST_DATA) + "/" + name;
}

inline constexpr const char* kRobotoPath =
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

/** A headless surface for the probe plug-in, opened as an editor (SetUI) with Roboto loaded. */
struct Surface
{
  ProbePlugin plug;
  std::unique_ptr<IGraphicsHeadless> g;

  explicit Surface(int w = 200, int h = 100, float scale = 1.f)
      : g(std::make_unique<IGraphicsHeadless>(plug, w, h, 60, scale))
  {
    g->LoadFont("Roboto-Regular", kRobotoPath);
    plug.SetUI(g.get(), g.get());
  }
  ~Surface() { plug.SetUI(nullptr, nullptr); }

  /** Region of pixels that differ from the colour at (0, 0). */
  IRECT InkBounds() const
  {
    const IColor bg = g->GetPixel(0, 0);
    int l = g->ImageWidth(), t = g->ImageHeight(), r = -1, b = -1;
    for (int y = 0; y < g->ImageHeight(); ++y)
      for (int x = 0; x < g->ImageWidth(); ++x)
        if (!(g->GetPixel(x, y) == bg))
        {
          l = std::min(l, x);
          t = std::min(t, y);
          r = std::max(r, x + 1);
          b = std::max(b, y + 1);
        }
    return r < 0 ? IRECT() : IRECT(float(l), float(t), float(r), float(b));
  }
};

/** A control that draws whatever the test gives it. */
class LambdaControl : public IControl
{
public:
  LambdaControl(const IRECT& r, std::function<void(IGraphics&, IControl&)> draw)
      : IControl(r), mDrawFunc(std::move(draw))
  {
  }
  void Draw(IGraphics& g) override { mDrawFunc(g, *this); }

private:
  std::function<void(IGraphics&, IControl&)> mDrawFunc;
};

} // namespace gfxtest
