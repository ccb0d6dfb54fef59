#pragma once

#include "AAX.h"

class AAX_IComponentDescriptor;

/** One effect: names, category, configurations and procedures. Made by the collection, owned by the host.
 *  Registration thread. */
class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;

  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  /** A procedure of the effect; the host casts it back by its ID (AAX_CCreate...Proc). */
  virtual AAX_Result AddProcPtr(void* proc, AAX_EProcPtrID procID) = 0;
  /** A new, empty configuration owned by the host; null when none can be made. */
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
};
