/*
 * Creates the Linux drawing surface, points it at the module's resource folder, and returns it to
 * the caller.
 */
#include "MakeGraphics.h"

#include "IGraphicsLinux.h"
#include "ModuleResources.h"

using namespace iplug;
using namespace iplug::igraphics;

IGraphics* MakeGraphics(IGEditorDelegate& dlg, int width, int height, int fps, float scale)
{
  auto* pGraphics = new IGraphicsLinux(dlg, width, height, fps, scale);
  pGraphics->SetResourcePath(ModuleResources::Folder().c_str());
  return pGraphics;
}
