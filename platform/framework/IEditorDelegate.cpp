/*
 * Forwards parameter values to an open editor through an IEditorSink. A call on the UI thread goes
 * straight to SendParameterValueFromDelegate. A call from any other thread writes a per-parameter
 * atomic slot instead, and OnIdleTick empties those slots on the timer thread.
 * SendParameterValueFromAPI has slots to write only after InitEditorValueQueue has run. OnUIOpen
 * pushes every current value, so a newly opened editor starts in step with the parameters.
 */
#include "IEditorDelegate.h"

#include "IParam.h"

namespace iplug
{

void IEditorDelegate::OnUIOpen()
{
  for (int i = 0; i < NParams(); ++i)
  {
    if (const IParam* param = GetParam(i))
      SendParameterValueFromDelegate(i, param->GetNormalized(), true);
  }
}

bool IEditorDelegate::OnMessage(int, int, int, const void*)
{
  return false;
}

void IEditorDelegate::SendArbitraryMsgFromUI(int msgTag, int ctrlTag, int dataSize, const void* pData)
{
  OnMessage(msgTag, ctrlTag, dataSize, pData);
}

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (mEditorSink == nullptr || paramIdx < 0 || paramIdx >= NParams())
    return;
  const IParam* param = GetParam(paramIdx);
  if (param == nullptr)
    return;
  const double normalizedValue =
      normalized ? param->ToNormalized(param->FromNormalized(value)) : param->ToNormalized(value);
  mEditorSink->SetControlValueFromDelegate(paramIdx, normalizedValue);
}

void IEditorDelegate::SendParameterValueFromAPI(int paramIdx, double value, bool normalized) noexcept
{
  // The check is against the slot count, not NParams, so with no queue made every value is dropped
  // here.
  if (paramIdx < 0 || paramIdx >= mNPendingValues)
    return;
  if (IsUIThread() && mEditorSink != nullptr)
  {
    SendParameterValueFromDelegate(paramIdx, value, normalized);
    return;
  }
  const IParam* param = GetParam(paramIdx);
  if (param == nullptr)
    return;
  PendingValue& slot = mPendingValues[static_cast<size_t>(paramIdx)];
  // The value is stored before the flag is raised with release, so a reader that acquires the flag
  // sees this value; a later store simply overwrites it.
  slot.mNormalized.store(normalized ? value : param->ToNormalized(value), std::memory_order_relaxed);
  slot.mPending.store(true, std::memory_order_release);
}

void IEditorDelegate::OnIdleTick()
{
  for (int i = 0; i < mNPendingValues; ++i)
  {
    PendingValue& slot = mPendingValues[static_cast<size_t>(i)];
    // A cheap relaxed look skips idle slots; the exchange then claims the slot, so a store that
    // arrives after it stays pending for the next tick.
    if (!slot.mPending.load(std::memory_order_relaxed))
      continue;
    if (!slot.mPending.exchange(false, std::memory_order_acquire))
      continue;
    // Without an editor the value is dropped: opening one pushes every value anyway.
    const double normalized = slot.mNormalized.load(std::memory_order_relaxed);
    if (mEditorSink != nullptr)
      SendParameterValueFromDelegate(i, normalized, true);
  }
  OnIdle();
}

void IEditorDelegate::InitEditorValueQueue(int nParams)
{
  mPendingValues = std::make_unique<PendingValue[]>(static_cast<size_t>(nParams > 0 ? nParams : 0));
  mNPendingValues = nParams > 0 ? nParams : 0;
}

} // namespace iplug
