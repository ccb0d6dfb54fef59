/*
 * Builds the test plug-in from the shared setup, then records each block's frame count only while
 * under the reserved capacity, so recording never grows the vector.
 */
#include "TestPlugin.h"

#include "../TestPluginSetup.h"

TestPlugin::TestPlugin() : IPlugVST3(iplug::InstanceInfo{}, testplugin::MakeConfig())
{
  mChanges.reserve(1024);
  mBlockSizes.reserve(1024);
  testplugin::InitParams(*this);
}

void TestPlugin::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  if (mBlockSizes.size() < mBlockSizes.capacity())
    mBlockSizes.push_back(nFrames);
  testplugin::ProcessBlock(*this, inputs, outputs, nFrames);
}
