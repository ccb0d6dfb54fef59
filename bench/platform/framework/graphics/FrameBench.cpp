/*
 * Times how long a headless 800 by 600 editor takes to draw a frame at several UI scales, first
 * with every control marked dirty, then with a single knob changed. BenchPlugin supplies six
 * integer parameters for the knobs to bind to. BuildEditor attaches the same panel, group and
 * knobs to each surface. Each benchmark draws once before its timed loop, so every timed frame
 * follows an editor that is already drawn.
 */
#include "IControls.h"
#include "IGraphicsHeadless.h"
#include "IParam.h"
#include "IPlugTest.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace iplug;
using namespace iplug::igraphics;

namespace
{

Config BenchConfig()
{
  Config c;
  // Six parameters, indices 0 to 5: the constructor's loop and the six knobs in BuildEditor use
  // each of them.
  c.nParams = 6;
  c.nPresets = 1;
  c.channelIOStr = "1-1 2-2";
  c.pluginName = "FrameBench";
  return c;
}

class BenchPlugin : public IPlugTest
{
public:
  BenchPlugin() : IPlugTest(InstanceInfo(), BenchConfig())
  {
    for (int i = 0; i < 6; ++i)
      GetParam(i)->InitInt("P", 10 * i, 0, 100, "ms");
  }
};

IVStyle ShadowedKnobStyle()
{
  IVStyle s;
  s.frameThickness = 2.f;
  s.pointerThickness = 12.f;
  s.layerShadowY = 6.f;
  s.layerShadowBlur = 10.f;
  s.layerShadowOpacity = 0.8f;
  s.widgetFrac = 0.8f;
  s.pointerInnerFrac = 0.7f;
  s.pointerOuterFrac = 1.08f;
  s.valueArcThickness = 12.f;
  s.trackArcThickness = 12.f;
  return s;
}

/** An 800 by 600 editor like the product's: gradient panel, a shadowed group and six shadowed knobs. */
void BuildEditor(IGraphics& g)
{
  g.AttachPanelBackground(IPattern::CreateRadialGradient(
      400, 0, 400, {IColorStop(IColor(255, 110, 67, 0), 0.f), IColorStop(IColor(255, 40, 32, 0), 1.f)}));
  IVStyle group = ShadowedKnobStyle();
  group.roundness = 0.05f;
  g.AttachControl(new IVGroupControl(IRECT(20, 20, 309.6f, 520), "Springs", 0.f, group));
  for (int i = 0; i < 6; ++i)
  {
    const float l = 345.6f + 211.2f * static_cast<float>(i % 2),
                t = 32.f + 166.67f * static_cast<float>(i / 2);
    g.AttachControl(
        new IVKnobControl(IRECT(l, t, l + 211.2f, t + 166.67f), i, "Knob", ShadowedKnobStyle(), true));
  }
}

/** Every control changed: the whole editor is drawn again, shadows included. */
void BM_FrameAllChanged(benchmark::State& state)
{
  BenchPlugin plug;
  // The last argument is the drawing scale, so the arguments 100, 150 and 200 give scales of 1,
  // 1.5 and 2.
  IGraphicsHeadless g(plug, 800, 600, 60, static_cast<float>(state.range(0)) / 100.f);
  BuildEditor(g);
  // An untimed first draw, so the loop measures redraws only.
  g.Draw(true);
  for (auto _ : state)
  {
    // Every control is marked dirty before each frame, so each timed Draw repaints the whole
    // editor.
    g.ForAllControls([](IControl& c) { c.SetDirty(false); });
    benchmark::DoNotOptimize(g.Draw(true));
  }
  state.SetLabel("800x600, group + 6 shadowed knobs, scale x100");
}
BENCHMARK(BM_FrameAllChanged)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

/** One knob moved (a drag, or a value from the host): only its area is drawn again. */
void BM_FrameOneKnobChanged(benchmark::State& state)
{
  BenchPlugin plug;
  IGraphicsHeadless g(plug, 800, 600, 60, static_cast<float>(state.range(0)) / 100.f);
  BuildEditor(g);
  g.Draw(true);
  // Taken by its index in attach order.
  IControl* knob = g.GetControl(3);
  double v = 0.;
  for (auto _ : state)
  {
    // v climbs in steps of 0.01 and wraps to 0 once it passes 1, so each frame draws a new knob
    // value.
    v = v > 1. ? 0. : v + 0.01;
    knob->SetValue(v);
    knob->SetDirty(false);
    benchmark::DoNotOptimize(g.Draw());
  }
  state.SetLabel("800x600, scale x100");
}
BENCHMARK(BM_FrameOneKnobChanged)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
