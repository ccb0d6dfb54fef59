#pragma once

#include "AAX.h"

class AAX_IController;

/** One instance of an effect as the host drives it: start, parameters and chunks. Made by the effect's
 *  create-effect-parameters procedure; the host deletes it. Host threads; audio goes through the
 *  component's process procedure. */
class AAX_IEffectParameters
{
public:
  virtual ~AAX_IEffectParameters() = default;

  /** The host starts the instance in a configuration; the controller outlives the instance's use of it. */
  virtual AAX_Result Initialize(AAX_IController* controller) = 0;
  virtual AAX_Result Uninitialize() = 0;

  virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
  /** The ID text of a parameter; the text lives as long as the instance. */
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CParamID* id) const = 0;
  /** Writes the name, cut to fit and zero-terminated. */
  virtual AAX_Result GetParameterName(AAX_CParamID id, char* name, int32_t capacity) const = 0;
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const = 0;
  /** Automation: the parameter takes the normalised value. */
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) = 0;
  /** The text the plug-in shows for a normalised value, with its unit. */
  virtual AAX_Result GetParameterValueString(AAX_CParamID id, double value, char* text,
                                             int32_t capacity) const = 0;
  /** The normalised value for a text the plug-in shows (a unit after the number is allowed). */
  virtual AAX_Result GetParameterValueFromString(AAX_CParamID id, double* value, const char* text) const = 0;

  virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const = 0;
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
};
