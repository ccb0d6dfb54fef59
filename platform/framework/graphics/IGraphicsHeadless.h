#pragma once

#include "IGraphicsCairo.h"

namespace iplug
{
namespace igraphics
{

/** A surface without a window: it draws into its image only (tests, screenshots, hosts without a display). */
class IGraphicsHeadless : public IGraphicsCairo
{
public:
  using IGraphicsCairo::IGraphicsCairo;
};

} // namespace igraphics
} // namespace iplug
