/*
 * Drives an instance the way a wrapper would, and records what the plug-in reports to its host.
 * Parameter changes and gesture edges go into one event list, in call order, for tests to read
 * back.
 */
#include "IPlugTest.h"

namespace iplug
{

IPlugTest::IPlugTest(const InstanceInfo& info, const Config& config) : IPlugAPIBase(info, config) {}

void IPlugTest::Start(double sampleRate, int blockSize, int nChannels, const char* hostName)
{
  SetHost(hostName);
  SetChannels(nChannels);
  AnnounceAllParameters();
  ResetFromHost(sampleRate, blockSize);
}

void IPlugTest::SetChannels(int nChannels) noexcept
{
  // Both sides get the same count, and the processor clamps each one to its own maximum.
  SetChannelConnections(kInput, nChannels);
  SetChannelConnections(kOutput, nChannels);
}

void IPlugTest::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  mHostEvents.push_back({HostEvent::kParamChange, paramIdx, normalizedValue});
}

void IPlugTest::BeginInformHostOfParamChange(int paramIdx)
{
  // Gesture entries store 0 as their value; only kParamChange entries carry one.
  mHostEvents.push_back({HostEvent::kBeginGesture, paramIdx, 0.});
}

void IPlugTest::EndInformHostOfParamChange(int paramIdx)
{
  mHostEvents.push_back({HostEvent::kEndGesture, paramIdx, 0.});
}

} // namespace iplug
