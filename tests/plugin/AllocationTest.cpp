#include "PluginRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

// Every allocation of this program is counted while the counting thread has its flag up.
namespace
{
thread_local bool tCounting = false;
std::atomic<long> gCounted{0};

void Count() noexcept
{
  if (tCounting)
    gCounted.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// Kept out of line so the compiler does not pair an inlined free with the new expression it came from.
[[gnu::noinline]] static void* Acquire(std::size_t size) noexcept
{
  Count();
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] static void Release(void* p) noexcept
{
  std::free(p);
}

void* operator new(std::size_t size)
{
  if (void* p = Acquire(size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  return Acquire(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
  return Acquire(size);
}
void operator delete(void* p) noexcept
{
  Release(p);
}
void operator delete[](void* p) noexcept
{
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  Release(p);
}

#if !defined(VC_SANITIZED)
// The C allocator too (the sanitizer build keeps its own).
extern "C"
{
  void* __libc_malloc(std::size_t);
  void* __libc_calloc(std::size_t, std::size_t);
  void* __libc_realloc(void*, std::size_t);

  void* malloc(std::size_t size)
  {
    Count();
    return __libc_malloc(size);
  }
  void* calloc(std::size_t n, std::size_t size)
  {
    Count();
    return __libc_calloc(n, size);
  }
  void* realloc(void* p, std::size_t size)
  {
    Count();
    return __libc_realloc(p, size);
  }
}
#endif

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
