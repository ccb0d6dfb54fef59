#pragma once

#include "IPlugConstants.h"

namespace iplug
{

/** A plug-in's identity and capabilities, handed to the format base's constructor. The field order is
 *  fixed; texts must outlive the plug-in object (string literals in practice). */
struct Config
{
  int nParams = 0;
  int nPresets = 0;
  const char* channelIOStr = "";
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0;
  int uniqueID = 0;
  int mfrID = 0;
  int latency = 0;
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = false;
  int plugType = kEffect;
  bool plugHasUI = false;
  int plugWidth = 0;
  int plugHeight = 0;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  bool plugHostResize = false;
  const char* bundleID = "";
};

/** Version as the VST2 world writes it: major x 10000 + minor x 100 + revision. */
constexpr int DecimalVersion(int vendorVersion) noexcept
{
  return ((vendorVersion >> 16) & 0xFFFF) * 10000 + ((vendorVersion >> 8) & 0xFF) * 100 +
         (vendorVersion & 0xFF);
}

} // namespace iplug
