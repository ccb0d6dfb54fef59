#pragma once

#include "IControl.h"
#include "ILayer.h"
#include "IPattern.h"

namespace iplug
{
namespace igraphics
{

/** Fills its rectangle with a pattern; the editor's background. */
class IPanelControl : public IControl
{
public:
  IPanelControl(const IRECT& bounds, const IPattern& pattern) : IControl(bounds), mPattern(pattern) {}

  void Draw(IGraphics& g) override;
  const IPattern& GetPattern() const noexcept { return mPattern; }

private:
  IPattern mPattern;
  ILayerPtr mCache; // the filled pattern, kept while size and scale stay
};

} // namespace igraphics
} // namespace iplug
