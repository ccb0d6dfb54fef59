/*
 * Binds the AAX editor object to its instance, and reports the editor size from that instance's
 * configuration.
 */
#include "AAX_CIPlugGUI.h"
#include "IPlugAAX.h"

namespace iplug
{

AAX_Result AAX_CIPlugGUI::Initialize(AAX_IEffectParameters* effect)
{
  if (effect == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  // An effect that is not an IPlugAAX gets an error and leaves the editor unbound, so GetViewSize
  // keeps failing.
  auto* plug = dynamic_cast<IPlugAAX*>(effect);
  if (plug == nullptr)
    return AAX_ERROR_INVALID_ARGUMENT; // an instance of another effect
  mPlug = plug;
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugGUI::GetViewSize(float* width, float* height) const
{
  if (width == nullptr || height == nullptr || mPlug == nullptr)
    return AAX_ERROR_NULL_OBJECT;
  *width = static_cast<float>(mPlug->GetConfig().plugWidth);
  *height = static_cast<float>(mPlug->GetConfig().plugHeight);
  return AAX_SUCCESS;
}

} // namespace iplug
