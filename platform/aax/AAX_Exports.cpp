// Compiled into each module itself (not a library member), so its one exported entry is always linked in.
#include "AAX_CHostServices.h"
#include "AAX_Init.h"

AAX_Result AAXRegisterPlugin(AAX_ICollection* collection)
{
  if (collection == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  return GetEffectDescriptions(collection);
}

extern "C" __attribute__((visibility("default"))) AAX_Result
ACFRegisterPlugin(AAX_IHostServices* hostServices, AAX_ICollection* collection)
{
  // The services are the host's for this call only: a later registration, or none, replaces them.
  struct Lend
  {
    AAX_IHostServices* previous;
    ~Lend() { AAX_CHostServices::Set(previous); }
  } lend{AAX_CHostServices::Set(hostServices)};
  try
  {
    return AAXRegisterPlugin(collection);
  }
  catch (...)
  {
    return AAX_ERROR_OUT_OF_MEMORY; // nothing may leave the module by exception
  }
}
