#pragma once

#include "IPlugProcessor.h"
#include "IPluginBase.h"

namespace iplug
{

/** What every format wrapper derives from: the plug-in base and the processing part together, the calls a
 *  wrapper makes into the plug-in, and the virtual hooks through which the plug-in reaches its host. */
class IPlugAPIBase : public IPluginBase, public IPlugProcessor
{
public:
  IPlugAPIBase(const InstanceInfo& info, const Config& config);
  ~IPlugAPIBase() override = default;

  // The plug-in reaches its host through these; a wrapper overrides them. Default: nothing.
  /** A parameter changed outside the host (editor); normalised value. UI thread. */
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue)
  {
    (void)paramIdx;
    (void)normalizedValue;
  }
  /** An editor gesture on a parameter begins / ends. UI thread. */
  virtual void BeginInformHostOfParamChange(int paramIdx) { (void)paramIdx; }
  virtual void EndInformHostOfParamChange(int paramIdx) { (void)paramIdx; }

  // The editor's changes (IEditorDelegate), UI thread.
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { BeginInformHostOfParamChange(paramIdx); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { EndInformHostOfParamChange(paramIdx); }

  // Calls a wrapper makes.
  /** Host automation: sets the parameter from a normalised value, calls OnParamChange(idx, kHost) and
   *  queues the value for the editor. On the audio thread call it inside an AudioThreadScope (VST3 applies
   *  its automation inside the process call); allocation-free. Unknown indices are ignored. */
  void SetParameterValueFromHost(int paramIdx, double normalizedValue, int sampleOffset = -1) noexcept;
  /** Instance start (VST3 initialise, VST2 open): every parameter announced with its current value. */
  void AnnounceAllParameters() { OnParamReset(kReset); }
  /** Sample rate and block size from the host, then OnReset. Processing must be stopped. */
  void ResetFromHost(double sampleRate, int blockSize);
};

} // namespace iplug
