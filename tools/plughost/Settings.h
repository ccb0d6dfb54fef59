#pragma once

#include "Options.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vchost
{
/** Applies "name=value" settings, written in the plug-in's own texts, through a host-side plug-in of any
 *  format (FindParam by title, ParseValue, SetParam); throws on a malformed setting, an unknown name or a
 *  value the parameter does not take. Host thread. */
template <class Plugin>
void ApplySettings(Plugin& plugin, const std::vector<std::string>& settings)
{
  for (const std::string& s : settings)
  {
    const auto eq = s.find('=');
    if (eq == std::string::npos || eq == 0)
      throw UsageError("a setting is name=value, got \"" + s + "\"");
    const std::string name = s.substr(0, eq);
    const std::string value = s.substr(eq + 1);
    const auto* p = plugin.FindParam(name);
    if (!p)
      throw std::runtime_error("unknown parameter \"" + name + "\"");
    const auto normalized = plugin.ParseValue(p->id, value);
    if (!normalized)
      throw std::runtime_error("parameter \"" + p->title + "\" does not take the value \"" + value + "\"");
    plugin.SetParam(p->id, *normalized);
  }
}
} // namespace vchost
