#pragma once

#include "IGraphics.h"

/** Creates the editor's drawing surface for this platform, reading fonts and pictures from the module's own
 *  resource folder. The caller (the framework) owns the result. UI thread. */
iplug::igraphics::IGraphics* MakeGraphics(iplug::IGEditorDelegate& dlg, int width, int height, int fps,
                                          float scale);
