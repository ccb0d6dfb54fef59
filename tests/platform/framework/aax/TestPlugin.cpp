/*
 * Builds the AAX test plug-in from the shared test setup, with its own uniqueID and editor size,
 * and records each hook the base calls into vectors that the tests read afterwards. The global
 * factory creates it for the create-effect-parameters procedure. A process-wide atomic flag makes
 * that factory throw instead.
 */
#include "TestPlugin.h"

#include "../TestPluginSetup.h"

#include <new>

namespace
{
iplug::Config MakeConfig()
{
  iplug::Config c = testplugin::MakeConfig();
  c.uniqueID = iplug::MakeFourCC("Tst1");
  c.plugWidth = 320;
  c.plugHeight = 240;
  return c;
}
} // namespace

TestPlugin::TestPlugin() : IPlugAAX(iplug::InstanceInfo{}, MakeConfig())
{
  // Reserving 1024 entries lets the first 1024 records append without reallocating.
  mChanges.reserve(1024);
  mResets.reserve(1024);
  mEvents.reserve(1024);
  testplugin::InitParams(*this);
}

void TestPlugin::OnParamChange(int paramIdx)
{
  mChanges.push_back({paramIdx, IsAudioThread(), std::this_thread::get_id()});
}

void TestPlugin::OnReset()
{
  mResets.push_back({IsAudioThread(), GetSampleRate(), NChannelsConnected(iplug::kOutput)});
  mEvents.push_back(kResetEvent);
}

int TestPlugin::UnserializeState(const iplug::IByteChunk& chunk, int startPos)
{
  mRestoreStarts.push_back(startPos);
  // Records where the restore starts, then lets the base do the restore.
  return IPlugAAX::UnserializeState(chunk, startPos);
}

void TestPlugin::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  mEvents.push_back(nFrames);
  testplugin::ProcessBlock(*this, inputs, outputs, nFrames);
}

namespace
{
std::atomic<bool> gMakePlugFails{false};
} // namespace

/** What the create-effect-parameters procedure calls; throws while a test wants construction to fail. */
iplug::IPlugAAX* iplug::MakePlug(const InstanceInfo&)
{
  // The flag is atomic so one thread can set it while another reads it here.
  if (gMakePlugFails.load())
    throw std::bad_alloc();
  return new TestPlugin;
}

void SetMakePlugFails(bool fails)
{
  gMakePlugFails.store(fails);
}
