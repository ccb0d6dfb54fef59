#pragma once

#include "Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vchost
{
/** The number a value text starts with, when only spaces and a unit (letters or %) follow it; none for a
 *  text that is no number ("Three"). "inf", "nan" and numbers a double cannot hold (1e400, 1e-400) give a
 *  value that is not finite, so that they are refused rather than held to the range. */
inline std::optional<double> NumberIn(const std::string& text)
{
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && *begin == ' ')
    ++begin;
  if (begin < end && *begin == '+')
    ++begin;
  double v = 0.0;
  const auto [rest, ec] = std::from_chars(begin, end, v);
  if (ec == std::errc::result_out_of_range)
    v = std::numeric_limits<double>::quiet_NaN();
  else if (ec != std::errc())
    return std::nullopt;
  for (const char* c = rest; c < end; ++c)
    if (!(std::isalpha(static_cast<unsigned char>(*c)) || *c == '%' || *c == ' '))
      return std::nullopt;
  return v;
}

/** NumberIn, finite numbers only. */
inline std::optional<double> LeadingNumber(const std::string& text)
{
  const auto v = NumberIn(text);
  return v && std::isfinite(*v) ? v : std::nullopt;
}

inline std::string Lower(std::string s)
{
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

/** A parameter's unit, for the formats that tell it apart from the value text. */
template <class Param>
std::string UnitsOf(const Param& p)
{
  if constexpr (requires { p.units; })
    return p.units;
  else
    return {};
}

template <class Param>
int StepsOf(const Param& p)
{
  if constexpr (requires { p.stepCount; })
    return p.stepCount;
  else
    return p.steps;
}

/** The name as `info` shows it: "Time (ms)". */
template <class Param>
std::string ShownName(const Param& p)
{
  const std::string units = UnitsOf(p);
  return units.empty() ? p.title : p.title + " (" + units + ")";
}

/** "a, b or c". */
inline std::string Listed(const std::vector<std::string>& items, const char* last)
{
  std::string s;
  for (size_t i = 0; i < items.size(); ++i)
    s += (i == 0 ? "" : i + 1 == items.size() ? std::string(" ") + last + " " : ", ") + items[i];
  return s;
}

/** The parameter a setting names, by its title or by its title with its unit ("Time (ms)"); null when
 *  none. */
template <class Plugin>
const auto* FindSetting(const Plugin& plugin, const std::string& name)
{
  if (const auto* p = plugin.FindParam(name))
    return p;
  const auto open = name.rfind(" (");
  if (open != std::string::npos && name.back() == ')')
    if (const auto* p = plugin.FindParam(name.substr(0, open)))
      if (!UnitsOf(*p).empty() && Lower(ShownName(*p)) == Lower(name))
        return p;
  return static_cast<decltype(plugin.FindParam(name))>(nullptr);
}

/** The texts of a list parameter's positions ("One", "Two", "Three"); empty for a parameter whose values
 *  are numbers. */
template <class Plugin, class Param>
std::vector<std::string> ListNames(const Plugin& plugin, const Param& p)
{
  const int steps = StepsOf(p);
  std::vector<std::string> names;
  if (steps < 1 || steps > 64)
    return names;
  for (int i = 0; i <= steps; ++i)
  {
    names.push_back(plugin.ValueText(p.id, static_cast<double>(i) / steps));
    if (NumberIn(names.back()))
      return {};
  }
  return names;
}

/** Applies "name=value" settings, written in the plug-in's own texts, through a host-side plug-in of any
 *  format (FindParam by title, ParseValue, ValueText, SetParam). Throws on a malformed setting, an unknown
 *  name (listing the known ones), a list parameter given anything but one of its names, and a value that is
 *  not a finite number inside the parameter's range: plug-ins hold such a number to the range without a
 *  word. Host thread. */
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
    const auto* p = FindSetting(plugin, name);
    if (!p)
    {
      std::vector<std::string> known;
      for (const auto& q : plugin.Params())
        known.push_back(ShownName(q));
      throw std::runtime_error("unknown parameter \"" + name + "\": the parameters are " +
                               Listed(known, "and"));
    }
    const std::string refused = "parameter \"" + p->title + "\" does not take the value \"" + value + "\"";
    std::string text = value;
    if (const std::vector<std::string> names = ListNames(plugin, *p); !names.empty())
    {
      // Positions are no values: a number would pick a list entry by where it stands.
      const auto named = std::find_if(names.begin(), names.end(),
                                      [&](const std::string& n) { return Lower(n) == Lower(value); });
      if (named == names.end())
        throw std::runtime_error(refused + ": it takes " + Listed(names, "or"));
      text = *named;
    }
    else if (const auto x = NumberIn(value))
    {
      const auto a = LeadingNumber(plugin.ValueText(p->id, 0.0));
      const auto b = LeadingNumber(plugin.ValueText(p->id, 1.0));
      if (a && b && !(std::isfinite(*x) && *x >= std::min(*a, *b) && *x <= std::max(*a, *b)))
      {
        const std::string units = UnitsOf(*p).empty() ? "" : " " + UnitsOf(*p);
        throw std::runtime_error(refused + ": its range is " + plugin.ValueText(p->id, 0.0) + " to " +
                                 plugin.ValueText(p->id, 1.0) + units);
      }
    }
    const auto normalized = plugin.ParseValue(p->id, text);
    if (!normalized)
      throw std::runtime_error(refused);
    plugin.SetParam(p->id, *normalized);
  }
}
} // namespace vchost
