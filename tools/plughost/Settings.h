#pragma once

#include "Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vchost
{
/** The number a value text starts with, when only spaces and a unit (letters or %) follow it; none for a
 *  text that is no number ("Three"). */
inline std::optional<double> LeadingNumber(const std::string& text)
{
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && *begin == ' ')
    ++begin;
  if (begin < end && *begin == '+')
    ++begin;
  double v = 0.0;
  const auto [rest, ec] = std::from_chars(begin, end, v);
  if (ec != std::errc() || !std::isfinite(v))
    return std::nullopt;
  for (const char* c = rest; c < end; ++c)
    if (!(std::isalpha(static_cast<unsigned char>(*c)) || *c == '%' || *c == ' '))
      return std::nullopt;
  return v;
}

/** Applies "name=value" settings, written in the plug-in's own texts, through a host-side plug-in of any
 *  format (FindParam by title, ParseValue, ValueText, SetParam); throws on a malformed setting, an unknown
 *  name, a value the parameter does not take, or a number outside the parameter's range (plug-ins hold such
 *  a number to the range without a word). Host thread. */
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
    const std::string low = plugin.ValueText(p->id, 0.0);
    const std::string high = plugin.ValueText(p->id, 1.0);
    const auto x = LeadingNumber(value);
    const auto a = LeadingNumber(low);
    const auto b = LeadingNumber(high);
    if (x && a && b && (*x < std::min(*a, *b) || *x > std::max(*a, *b)))
    {
      std::string units;
      if constexpr (requires { p->units; })
        units = p->units.empty() ? "" : " " + p->units;
      throw std::runtime_error("parameter \"" + p->title + "\" does not take the value \"" + value +
                               "\": its range is " + low + " to " + high + units);
    }
    plugin.SetParam(p->id, *normalized);
  }
}
} // namespace vchost
