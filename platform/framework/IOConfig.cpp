/*
 * IOConfig answers bus queries from its two lists of channel counts. ParseChannelIOStr fills those
 * lists from text, calling ParseBusList once for each side of each layout. It collects the layouts
 * in a local list first, so a failure anywhere appends nothing to the caller's vector.
 */
#include "IOConfig.h"

#include <cctype>
#include <string>

namespace iplug
{

int IOConfig::NChansOnBus(ERoute direction, int busIdx) const noexcept
{
  const auto& buses = Buses(direction);
  if (busIdx < 0 || busIdx >= static_cast<int>(buses.size()))
    return 0;
  return buses[static_cast<size_t>(busIdx)];
}

int IOConfig::GetTotalNChannels(ERoute direction) const noexcept
{
  int total = 0;
  for (int n : Buses(direction))
    total += n;
  return total;
}

namespace
{

// Reads "2" or "2.2" at pos; false on anything else.
bool ParseBusList(const std::string& text, size_t& pos, std::vector<int>& buses)
{
  for (;;)
  {
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])))
      return false;
    int count = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
    {
      // Leading zeros are accepted ("007" is 7). Because of the check below, a long run of digits
      // fails before the int can overflow.
      count = count * 10 + (text[pos] - '0');
      // Any count above 64 fails, so "65" is rejected.
      if (count > 64)
        return false;
      ++pos;
    }
    buses.push_back(count);
    // A dot must be followed by another count, so "2." fails at the digit check on the next pass.
    if (pos < text.size() && text[pos] == '.')
    {
      ++pos;
      continue;
    }
    return true;
  }
}

} // namespace

bool ParseChannelIOStr(const char* ioStr, std::vector<IOConfig>& configs)
{
  if (ioStr == nullptr)
    return false;
  const std::string text(ioStr);
  std::vector<IOConfig> parsed;
  size_t pos = 0;
  for (;;)
  {
    // Only spaces separate layouts, and several in a row are allowed; a tab after a layout fails
    // the check below.
    while (pos < text.size() && text[pos] == ' ')
      ++pos;
    if (pos >= text.size())
      break;
    IOConfig config;
    if (!ParseBusList(text, pos, config.mInputBusChannels))
      return false;
    if (pos >= text.size() || text[pos] != '-')
      return false;
    ++pos;
    if (!ParseBusList(text, pos, config.mOutputBusChannels))
      return false;
    // Trace of "1-1 2.2-4": the first layout is {1},{1}; the space is skipped; the second is
    // {2,2},{4}.
    if (pos < text.size() && text[pos] != ' ')
      return false;
    parsed.push_back(std::move(config));
  }
  // Empty or all-blank text gives no layouts and counts as malformed.
  if (parsed.empty())
    return false;
  configs.insert(configs.end(), parsed.begin(), parsed.end());
  return true;
}

} // namespace iplug
