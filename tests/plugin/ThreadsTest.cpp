#include "PluginRig.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace iplug;

// One thread changes parameters as a host or an editor would while another processes blocks through the
// wrapper entry, with automation of its own inside the process call. Run under ThreadSanitizer, this shows
// that nothing is shared without atomics; here it shows that nothing breaks and the last values arrive.
TEST(Threads, ParameterChangesWhileBlocksRun)
{
  VelmoraCoilwave plug(InstanceInfo{});
  plug.Start(48000, 256, 2);
  constexpr int kBlocks = 400;
  constexpr int kChanges = 4000;
  std::atomic<bool> changerDone{false};

  std::thread audio(
      [&]
      {
        std::vector<double> l(256), r(256);
        double* in[] = {l.data(), r.data()};
        double* out[] = {l.data(), r.data()};
        for (int b = 0; b < kBlocks || !changerDone.load(); ++b)
        {
          for (int i = 0; i < 256; ++i)
            l[static_cast<size_t>(i)] = r[static_cast<size_t>(i)] = (i % 32 == 0) ? 0.5 : 0.0;
          IPlugProcessor::AudioThreadScope scope(plug);
          plug.SetParameterValueFromHost(kDecay, (b % 10) / 10.0);
          plug.ProcessBuffers(in, out, 256);
          for (double v : l)
            ASSERT_TRUE(std::isfinite(v));
        }
      });

  std::thread changer(
      [&]
      {
        for (int k = 0; k < kChanges; ++k)
        {
          const int idx = k % kNumParams;
          if (idx == kDecay)
            continue;
          plug.SetParameterValueFromHost(idx, (k % 13) / 12.0);
        }
        plug.SetParameterValueFromHost(kTime, 1.0);
        plug.SetParameterValueFromHost(kSpringsNumber, 1.0);
        plug.SetParameterValueFromHost(kDensity, 0.25);
        changerDone = true;
      });

  // The UI thread with an editor open: values queued by the other two threads arrive at its ticks.
  struct LastValues : IEditorSink
  {
    void SetControlValueFromDelegate(int paramIdx, double normalizedValue) override
    {
      last[static_cast<size_t>(paramIdx)] = normalizedValue;
    }
    std::array<double, kNumParams> last{};
  } sink;
  std::thread idle(
      [&]
      {
        static int surface;
        plug.SetUI(reinterpret_cast<igraphics::IGraphics*>(&surface), &sink);
        while (!changerDone.load())
          plug.OnIdleTick();
        plug.OnIdleTick();
        plug.SetUI(nullptr, nullptr);
      });

  changer.join();
  idle.join();
  audio.join();

  plug.ProcessBlock(nullptr, nullptr, 0);
  EXPECT_EQ(plug.mNumSprings.load(), 3);
  EXPECT_EQ(plug.mSprings[1].mTime, 80);
  EXPECT_EQ(plug.mSprings[2].mDensity, 0.25);
  EXPECT_EQ(plug.mParamCache[kTime].load(), 100);
  EXPECT_EQ(sink.last[kTime], 1.0);
  EXPECT_EQ(sink.last[kDensity], 0.25);
}

// A host thread fills, renames and restores the preset slot while the editor's thread loads and saves fxp
// files into the same slot. Run under ThreadSanitizer, this shows that the slot is never written by two
// threads at once; here it shows that every name read is one that was written whole.
TEST(Threads, PresetSlotFromAHostThreadAndTheEditorAtOnce)
{
  std::vector<uint8_t> file;
  {
    VelmoraCoilwave writer(InstanceInfo{});
    writer.MakeDefaultPreset("Loaded from a file");
    writer.GetParam(kTime)->Set(77);
    file = writer.MakeFXPData();
  }
  const std::set<std::string> written = {"Empty", "Loaded from a file", "Renamed by the host"};
  for (int round = 0; round < 20; ++round)
  {
    SCOPED_TRACE(round);
    VelmoraCoilwave plug(InstanceInfo{});
    std::atomic<bool> go{false};
    std::atomic<bool> allWhole{true};
    std::thread host(
        [&]
        {
          while (!go.load())
            std::this_thread::yield();
          for (int k = 0; k < 50; ++k)
          {
            plug.MakeDefaultPreset(); // fills the slot when the editor has not yet
            if (k % 5 == 0)
              plug.SetPresetName(0, "Renamed by the host");
            if (!written.count(plug.GetPresetName(0)))
              allWhole = false;
            plug.RestorePreset(0);
            plug.GetPresetChunk(0);
          }
        });
    std::thread editor(
        [&]
        {
          while (!go.load())
            std::this_thread::yield();
          for (int k = 0; k < 50; ++k)
          {
            if (plug.LoadPresetFromFXPData(file.data(), file.size()))
              plug.OnParamReset(kPresetRecall);
            if (plug.MakeFXPData().size() != file.size())
              allWhole = false;
          }
        });
    go = true;
    host.join();
    editor.join();
    EXPECT_TRUE(allWhole.load());
    EXPECT_TRUE(plug.GetPresetInitialized(0));
    EXPECT_TRUE(written.count(plug.GetPresetName(0)));
  }
}
