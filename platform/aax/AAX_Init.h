#pragma once

#include "AAX.h"

class AAX_ICollection;
class AAX_IHostServices;

/** The plug-in's description, written by the plug-in's AAX entry: fills the collection with its effects.
 *  Registration thread. */
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);

/** The module side of a registration: GetEffectDescriptions, or AAX_ERROR_NULL_OBJECT without a
 *  collection. A non-zero result is a failed registration. */
AAX_Result AAXRegisterPlugin(AAX_ICollection* collection);

extern "C"
{
  /** The one entry a module exports: the host registers the module with a collection of its own, lending
   *  its services for the time of the call. Host thread. */
  AAX_Result ACFRegisterPlugin(AAX_IHostServices* hostServices, AAX_ICollection* collection);
  /** The entry's type, for hosts that look it up by name. */
  using ACFRegisterPluginProc = AAX_Result (*)(AAX_IHostServices*, AAX_ICollection*);
}
