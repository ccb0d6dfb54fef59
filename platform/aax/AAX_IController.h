#pragma once

#include "AAX.h"

/** The host's side of one instance: its running context and its automation. Host thread. */
class AAX_IController
{
public:
  virtual ~AAX_IController() = default;

  virtual AAX_Result GetSampleRate(double* sampleRate) const = 0;
  /** Stem formats of the configuration the instance runs in. */
  virtual AAX_Result GetInputStemFormat(uint32_t* stemFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(uint32_t* stemFormat) const = 0;

  /** The instance's parameter now holds this normalised value (after a chunk was restored). */
  virtual AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) = 0;
  /** An edit of the plug-in's own (its editor): gesture start, new value, gesture end. */
  virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
  virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) = 0;
  virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;
};
