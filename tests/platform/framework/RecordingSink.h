#pragma once

// What the framework's tests open the editor delegate with: a sink that keeps what it is sent, and a
// stand-in surface.
#include "IEditorDelegate.h"

#include <utility>
#include <vector>

namespace vctest
{
struct RecordingSink : iplug::IEditorSink
{
  void SetControlValueFromDelegate(int paramIdx, double normalizedValue) override
  {
    values.push_back({paramIdx, normalizedValue});
  }
  std::vector<std::pair<int, double>> values;
};

/** Stands in for an editor surface; only its address matters to the delegate. */
inline iplug::igraphics::IGraphics* FakeSurface()
{
  static int dummy;
  return reinterpret_cast<iplug::igraphics::IGraphics*>(&dummy);
}
} // namespace vctest
