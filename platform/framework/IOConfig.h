#pragma once

#include "IPlugConstants.h"

#include <vector>

namespace iplug
{

/** One channel layout: the channel count of each input bus and each output bus. */
class IOConfig
{
public:
  std::vector<int> mInputBusChannels;
  std::vector<int> mOutputBusChannels;

  int NBuses(ERoute direction) const noexcept { return static_cast<int>(Buses(direction).size()); }
  /** 0 when busIdx is out of range. */
  int NChansOnBus(ERoute direction, int busIdx) const noexcept;
  int GetTotalNChannels(ERoute direction) const noexcept;

private:
  const std::vector<int>& Buses(ERoute direction) const noexcept
  {
    return direction == kInput ? mInputBusChannels : mOutputBusChannels;
  }
};

/** Parses a channel-I/O text such as "1-1 2-2": layouts separated by blanks, each "inputs-outputs", each
 *  side one or more bus channel counts joined by '.'. Appends the layouts to configs and returns true; a
 *  malformed text leaves configs untouched and returns false. */
bool ParseChannelIOStr(const char* ioStr, std::vector<IOConfig>& configs);

} // namespace iplug
