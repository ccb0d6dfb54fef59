#pragma once

#include "IPlugAPIBase.h"

#include <atomic>
#include <string>
#include <vector>

namespace iplug
{

/** A format base without a host binary interface: tests and host programs drive a plug-in class through it
 *  the way a wrapper would, and read back what the plug-in told its host. */
class IPlugTest : public IPlugAPIBase
{
public:
  struct HostEvent
  {
    enum EKind
    {
      kParamChange,
      kBeginGesture,
      kEndGesture
    };
    EKind mKind;
    int mParamIdx;
    double mNormalized;
  };

  IPlugTest(const InstanceInfo& info, const Config& config);
  ~IPlugTest() override = default;

  /** Starts the instance as a VST3 host would: host name, every parameter announced, sample rate and block
   *  size set, OnReset. Host thread. */
  void Start(double sampleRate = 44100., int blockSize = kDefaultBlockSize, int nChannels = 2,
             const char* hostName = "");
  /** Wires nChannels inputs and outputs (1 or 2 for "1-1 2-2"). */
  void SetChannels(int nChannels) noexcept;

  // What the plug-in told its host (UI thread only).
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChange(int paramIdx) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void InformHostOfPresetChange() override { mPresetChanges.fetch_add(1); }

  const std::vector<HostEvent>& HostEvents() const noexcept { return mHostEvents; }
  int PresetChanges() const noexcept { return mPresetChanges.load(); }

private:
  std::vector<HostEvent> mHostEvents;
  std::atomic<int> mPresetChanges{0};
};

} // namespace iplug
