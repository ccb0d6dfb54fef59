#pragma once

#include <string>

namespace vchost
{
class Vst3Module;

/** The moduleinfo.json of a VST3 bundle (Contents/Resources/moduleinfo.json): what the module's factory
 *  answers, so that hosts may learn the classes without loading the library. */
class Vst3ModuleInfo
{
public:
  /** The JSON text for a loaded module; moduleName is the bundle's name without ".vst3". */
  static std::string Json(const Vst3Module& module, const std::string& moduleName);
};
} // namespace vchost
