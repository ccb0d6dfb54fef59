/*
 * Answers an AAX instance's questions about sample rate and stem formats from values fixed at
 * construction. It also logs each automation post the instance makes. Every post goes through
 * Record, which stores the kind, ID and value under a mutex, so posting, reading and clearing can
 * happen from different threads.
 */
#include "AaxController.h"

namespace vchost
{
AAX_Result AaxController::GetSampleRate(double* sampleRate) const
{
  // With a null out-pointer nothing is written, and the null-object error comes back.
  if (!sampleRate)
    return AAX_ERROR_NULL_OBJECT;
  *sampleRate = mSampleRate;
  return AAX_SUCCESS;
}

AAX_Result AaxController::GetInputStemFormat(uint32_t* stemFormat) const
{
  if (!stemFormat)
    return AAX_ERROR_NULL_OBJECT;
  *stemFormat = mInputStemFormat;
  return AAX_SUCCESS;
}

AAX_Result AaxController::GetOutputStemFormat(uint32_t* stemFormat) const
{
  if (!stemFormat)
    return AAX_ERROR_NULL_OBJECT;
  *stemFormat = mOutputStemFormat;
  return AAX_SUCCESS;
}

AAX_Result AaxController::Record(const char* kind, AAX_CParamID id, double value)
{
  // A null ID is refused before the lock is taken and leaves no record.
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  std::lock_guard lock(mMutex);
  mPosts.push_back({kind, id, value});
  return AAX_SUCCESS;
}

AAX_Result AaxController::PostCurrentValue(AAX_CParamID id, double normalizedValue)
{
  return Record("current", id, normalizedValue);
}

AAX_Result AaxController::PostTouchRequest(AAX_CParamID id)
{
  return Record("touch", id, 0.0);
}

AAX_Result AaxController::PostSetValueRequest(AAX_CParamID id, double normalizedValue)
{
  return Record("set", id, normalizedValue);
}

AAX_Result AaxController::PostReleaseRequest(AAX_CParamID id)
{
  return Record("release", id, 0.0);
}

std::vector<AaxController::Post> AaxController::Posts() const
{
  std::lock_guard lock(mMutex);
  // Copies under the lock, so later posts do not change the caller's vector.
  return mPosts;
}

void AaxController::ClearPosts()
{
  std::lock_guard lock(mMutex);
  mPosts.clear();
}
} // namespace vchost
