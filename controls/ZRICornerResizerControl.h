#pragma once

#include "ICornerResizerControl.h"

/** The editor's corner resize handle, drawn as a translucent amber triangle in every state. The framework
 *  does the resizing. UI thread. */
class ZRICornerResizerControl : public iplug::igraphics::ICornerResizerControl
{
public:
  ZRICornerResizerControl(const iplug::igraphics::IRECT& bounds, float size);
  ~ZRICornerResizerControl() override = default;

  void Draw(iplug::igraphics::IGraphics& g) override;
};
