/*
 * Finds a parameter by title with a case-blind linear search over Params(), lowering both texts
 * byte by byte; the first match wins.
 */
#include "HostedPlugin.h"

#include <algorithm>
#include <cctype>

namespace vchost
{
const HostedPlugin::Param* HostedPlugin::FindParam(const std::string& title) const
{
  auto lower = [](std::string s)
  {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  for (const Param& p : Params())
    if (lower(p.title) == lower(title))
      return &p;
  return nullptr;
}
} // namespace vchost
