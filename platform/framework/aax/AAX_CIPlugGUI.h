#pragma once

#include "aax/AAX_IEffectGUI.h"

namespace iplug
{
class IPlugAAX;

/** The editor object of an AAX instance. No AAX host runs on Linux, so it opens no view: it binds to its
 *  instance and answers the editor's size. Host UI thread. */
class AAX_CIPlugGUI final : public AAX_IEffectGUI
{
public:
  AAX_Result Initialize(AAX_IEffectParameters* effect) override;
  AAX_Result GetViewSize(float* width, float* height) const override;

private:
  IPlugAAX* mPlug = nullptr;
};

} // namespace iplug
