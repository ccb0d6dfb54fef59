/*
 * IPlugAPIBase joins the plug-in base and the processor. Both parameter entry points set the
 * IParam first, then call OnParamChange, and only then pass the stored normalised value on. The
 * editor path tells the host and the editor's controls directly; the host path uses the lock-free
 * editor queue.
 */
#include "IPlugAPIBase.h"

namespace iplug
{

IPlugAPIBase::IPlugAPIBase(const InstanceInfo& info, const Config& config)
    : IPluginBase(info, config), IPlugProcessor(config)
{
}

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  if (param == nullptr)
    return;
  param->SetNormalized(normalizedValue);
  OnParamChange(paramIdx, kUI, -1);
  // The value is read back after SetNormalized, so the host and the controls get the snapped,
  // clamped value rather than the control's raw one.
  const double stored = param->GetNormalized();
  InformHostOfParamChange(paramIdx, stored);
  SendParameterValueFromDelegate(paramIdx, stored, true);
}

void IPlugAPIBase::SetParameterValueFromHost(int paramIdx, double normalizedValue, int sampleOffset) noexcept
{
  IParam* param = GetParam(paramIdx);
  if (param == nullptr)
    return;
  param->SetNormalized(normalizedValue);
  OnParamChange(paramIdx, kHost, sampleOffset);
  SendParameterValueFromAPI(paramIdx, param->GetNormalized(), true);
}

void IPlugAPIBase::ResetFromHost(double sampleRate, int blockSize)
{
  // Rate and block size are set before OnReset so the reset sees them; SetBlockSize ignores a size
  // below 1.
  SetSampleRate(sampleRate);
  SetBlockSize(blockSize);
  OnReset();
}

} // namespace iplug
