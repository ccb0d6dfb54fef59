#pragma once

#include "AAX.h"

class AAX_IEffectParameters;

/** The editor side of one instance, made by the effect's create-GUI procedure; the host deletes it. Host UI
 *  thread. */
class AAX_IEffectGUI
{
public:
  virtual ~AAX_IEffectGUI() = default;

  /** Binds the editor to its instance (the object from the create-effect-parameters procedure). */
  virtual AAX_Result Initialize(AAX_IEffectParameters* effect) = 0;
  /** The editor's size in pixels at scale 1 (no native view opens on Linux). */
  virtual AAX_Result GetViewSize(float* width, float* height) const = 0;
};
