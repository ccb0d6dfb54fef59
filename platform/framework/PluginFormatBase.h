#pragma once

// Picks the format base a plug-in class derives from, by the compile definition its build target sets.
#if defined(VC_FORMAT_VST3)
#include "vst3/IPlugVST3.h"
namespace iplug
{
using PluginFormatBase = IPlugVST3;
} // namespace iplug
#elif defined(VC_FORMAT_VST2)
#include "vst2/IPlugVST2.h"
namespace iplug
{
using PluginFormatBase = IPlugVST2;
} // namespace iplug
#elif defined(VC_FORMAT_AAX)
#include "aax/IPlugAAX.h"
namespace iplug
{
using PluginFormatBase = IPlugAAX;
} // namespace iplug
#elif defined(VC_FORMAT_TEST)
#include "IPlugTest.h"
namespace iplug
{
using PluginFormatBase = IPlugTest;
} // namespace iplug
#else
#error "No plug-in format chosen: define one of VC_FORMAT_VST3, VC_FORMAT_VST2, VC_FORMAT_AAX, VC_FORMAT_TEST"
#endif
