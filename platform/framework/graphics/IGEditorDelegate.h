#pragma once

#include "../IEditorDelegate.h"

namespace iplug
{
/** The delegate the drawing side talks to: the plug-in object's editor side. */
using IGEditorDelegate = IEditorDelegate;
} // namespace iplug
