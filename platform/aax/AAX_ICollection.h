#pragma once

#include "AAX.h"

class AAX_IEffectDescriptor;

/** What a module registers with the host: its effects and the package's names, maker and version.
 *  Registration thread. */
class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;

  /** A new, empty effect descriptor owned by the collection; null when none can be made. */
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};
