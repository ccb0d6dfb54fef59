#include "PluginRig.h"

#include <gtest/gtest.h>

#include "../support/AllocationCounter.h"

#include <cstdlib>
#include <thread>

// Every allocation of this program is counted while the counting thread has its flag up.
using vctest::gCounted;
using vctest::tCounting;

using namespace iplug;

TEST(AudioThreadAllocations, NoneAcrossBlocksAndAudioThreadParameterChanges)
{
  VelmoraCoilwave plug(InstanceInfo{});
  plug.Start(48000, 512, 2);

  // The counter itself works (the pointers escape so the calls stay).
  static void* volatile sink = nullptr;
  tCounting = true;
  sink = std::malloc(16);
  std::free(sink);
  sink = new int(3);
  tCounting = false;
  delete static_cast<int*>(sink);
#if defined(VC_SANITIZED)
  ASSERT_GE(gCounted.load(), 1);
#else
  ASSERT_GE(gCounted.load(), 2);
#endif
  gCounted = 0;

  std::vector<double> dl(10000), dr(10000);
  std::vector<float> fl(10000), fr(10000);
  double* din[] = {dl.data(), dr.data()};
  float* fin[] = {fl.data(), fr.data()};
  long counted = -1;

  std::thread audio(
      [&]
      {
        tCounting = true;
        for (int b = 0; b < 50; ++b)
        {
          for (size_t i = 0; i < 512; ++i)
            dl[i] = dr[i] = fl[i] = fr[i] = (i % 100 == 0) ? 0.7f : 0.f;
          {
            IPlugProcessor::AudioThreadScope scope(plug);
            // Every parameter changes on the audio thread, each spring recalculated at once.
            for (int idx = 0; idx < kNumParams; ++idx)
              plug.SetParameterValueFromHost(idx, ((b + idx) % 5) / 4.0);
            plug.ProcessBuffers(din, din, 512);
          }
          plug.ProcessBuffers(fin, fin, 512);
          // A change from another thread is applied at the start of the next block.
          tCounting = false;
          plug.SetParameterValueFromHost(kTime, (b % 3) / 2.0);
          tCounting = true;
          plug.ProcessBuffers(din, din, b % 2 ? 10000 : 0);
          plug.ProcessBuffers(fin, fin, 1500); // longer than the block size: converted in slices
        }
        tCounting = false;
        counted = gCounted.load();
      });
  audio.join();
  EXPECT_EQ(counted, 0);
}

TEST(StateAllocations, OutOfMemoryWhileWritingOrReadingTheStateChangesNothing)
{
  VelmoraCoilwave plug(InstanceInfo{});
  plug.GetParam(kTime)->Set(80);
  IByteChunk good;
  ASSERT_TRUE(plug.SerializeState(good));
  plug.GetParam(kTime)->Set(40);

  // Writing: every allocation fails in turn; the chunk keeps what it held and the failure reaches the caller.
  for (int before = 0;; ++before)
  {
    IByteChunk chunk;
    chunk.PutBytes("ab", 2);
    bool threw = false;
    vctest::tNewsBeforeFailure = before;
    try
    {
      plug.SerializeState(chunk);
    }
    catch (const std::bad_alloc&)
    {
      threw = true;
    }
    const bool injected = vctest::tNewsBeforeFailure == -1;
    vctest::tNewsBeforeFailure = -1;
    EXPECT_EQ(threw, injected) << before;
    if (!injected)
      break;
    EXPECT_EQ(chunk.Size(), 2) << before;
  }

  // Reading: the restore is refused and no value moves.
  for (int before = 0;; ++before)
  {
    vctest::tNewsBeforeFailure = before;
    const int position = plug.UnserializeState(good, 0);
    const bool injected = vctest::tNewsBeforeFailure == -1;
    vctest::tNewsBeforeFailure = -1;
    if (!injected)
    {
      EXPECT_EQ(position, good.Size());
      EXPECT_EQ(plug.GetParam(kTime)->Value(), 80);
      break;
    }
    EXPECT_EQ(position, -1) << before;
    EXPECT_EQ(plug.GetParam(kTime)->Value(), 40) << before;
  }
}
