#pragma once

#include "aax/AAX_IController.h"

#include <mutex>
#include <string>
#include <vector>

namespace vchost
{
/** The host's side of one instance: the sample rate and stem formats it runs with, and a record of what
 *  the instance posts to the host's automation. Host threads. */
class AaxController final : public AAX_IController
{
public:
  struct Post
  {
    std::string kind; // "current", "touch", "set", "release"
    std::string id;
    double value;
  };

  AaxController(double sampleRate, uint32_t inputStemFormat, uint32_t outputStemFormat)
      : mSampleRate(sampleRate), mInputStemFormat(inputStemFormat), mOutputStemFormat(outputStemFormat)
  {
  }

  AAX_Result GetSampleRate(double* sampleRate) const override;
  AAX_Result GetInputStemFormat(uint32_t* stemFormat) const override;
  AAX_Result GetOutputStemFormat(uint32_t* stemFormat) const override;
  AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) override;
  AAX_Result PostTouchRequest(AAX_CParamID id) override;
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) override;
  AAX_Result PostReleaseRequest(AAX_CParamID id) override;

  /** A copy of the posts so far, in order. */
  std::vector<Post> Posts() const;
  void ClearPosts();

private:
  AAX_Result Record(const char* kind, AAX_CParamID id, double value);

  double mSampleRate;
  uint32_t mInputStemFormat;
  uint32_t mOutputStemFormat;
  mutable std::mutex mMutex;
  std::vector<Post> mPosts;
};
} // namespace vchost
