#pragma once

#include "AAX.h"

class AAX_IPropertyMap;

/** One configuration of an effect: its audio stems, nodes, meters and its process procedure. Made by an
 *  effect descriptor, owned by the host. Registration thread. */
class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;

  /** The main input and output stems (their formats are properties of the process procedure). */
  virtual AAX_Result AddAudioIn() = 0;
  virtual AAX_Result AddAudioOut() = 0;
  virtual AAX_Result AddAuxOutputStem(const char* name, uint32_t stemFormat) = 0;
  virtual AAX_Result AddSideChainIn() = 0;
  virtual AAX_Result AddMIDINode(AAX_EMIDINodeType type, const char* name, uint32_t channelMask) = 0;
  virtual AAX_Result AddMeters(const AAX_CTypeID* meterIDs, uint32_t count) = 0;
  /** A new, empty property map owned by the host; null when none can be made. */
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* properties) = 0;
};
