#pragma once

namespace iplug
{

/** What a format entry knows about the instance it creates; passed unchanged to the format base. Empty for
 *  VST3, AAX and the test base; the VST2 entry puts the host callback here. */
struct InstanceInfo
{
  void* mVSTHostCallback = nullptr;
};

} // namespace iplug
