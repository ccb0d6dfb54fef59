#pragma once

#include "AAX.h"

/** The properties of one process procedure: IDs, stem formats, bypass, latency. Made by a component
 *  descriptor, owned by the host. Registration thread. */
class AAX_IPropertyMap
{
public:
  virtual ~AAX_IPropertyMap() = default;

  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
};
