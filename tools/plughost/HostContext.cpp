/*
 * Answers the plug-in's questions about the host: the name it reports and which VST3 interfaces it
 * supports.
 */
#include "HostContext.h"

#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/IEditController.h"
#include "vst3/Utf16.h"

namespace vchost
{
Steinberg::tresult HostContext::getName(Steinberg::char16* name)
{
  if (!name)
    return Steinberg::kInvalidArgument;
  // 128 is the capacity passed for the caller's char16 buffer.
  Steinberg::Utf16::Copy("plughost", name, 128);
  return Steinberg::kResultOk;
}

Steinberg::tresult HostContext::isPlugInterfaceSupported(const char* iidBytes)
{
  using namespace Steinberg;
  // Only the component, audio processor and edit controller IDs are reported; any other ID gives
  // kResultFalse.
  for (const FUID* id : {&Vst::IComponent::iid, &Vst::IAudioProcessor::iid, &Vst::IEditController::iid})
    if (*id == iidBytes)
      return kResultTrue;
  return kResultFalse;
}
} // namespace vchost
