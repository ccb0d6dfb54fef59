#pragma once

#include "AAX_SIPlugSetupInfo.h"
#include "aax/AAX_IEffectParameters.h"

class AAX_IEffectDescriptor;

namespace iplug
{

/** The framework's side of AAX next to the plug-in: the describe operation that turns a setup record into
 *  one configuration, the procedures an effect registers, and the process procedure that hands a block to
 *  the instance. IPlugAAX is the instance. */
class AAX_CIPlugParameters : public AAX_IEffectParameters
{
public:
  /** Node name of the host's transport. */
  static constexpr const char* kTransportNodeName = "Transport";

  /** Describes one configuration: a component with its stems, nodes and meters, and its process procedure
   *  with the IDs, stem formats, bypass and latency as properties. Returns the OR of the failing results
   *  (AAX_ERROR_NULL_OBJECT when the host gives no component or property map). Registration thread. */
  static AAX_Result StaticDescribe(AAX_IEffectDescriptor* descriptor, const AAX_SIPlugSetupInfo& setup);

  /** Procedure kAAX_ProcPtrID_Create_EffectParameters: a new instance through MakePlug, or null when it
   *  cannot be made. Host thread. */
  static AAX_IEffectParameters* Create_EffectParameters() noexcept;
  /** Procedure kAAX_ProcPtrID_Create_EffectGUI: a new editor object, or null. Host UI thread. */
  static AAX_IEffectGUI* Create_EffectGUI() noexcept;
  /** Every component's process procedure: one block for the context's instance. Audio thread. */
  static void StaticRenderAudio(AAX_SProcessContext* context) noexcept;

protected:
  /** One block of the instance. Audio thread. */
  virtual void RenderAudio(const AAX_SProcessContext& context) noexcept = 0;
};

} // namespace iplug
