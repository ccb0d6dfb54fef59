#pragma once

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

/** A surface without a window: it draws into its image only (tests, screenshots, hosts without a display). */
class IGraphicsHeadless : public IGraphics
{
public:
  using IGraphics::IGraphics;
};

} // namespace igraphics
} // namespace iplug
