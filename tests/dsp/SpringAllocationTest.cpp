// Replaces the global allocation functions, so it lives in its own test program.

#include "dsp/Spring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> gArmed{false};
std::atomic<int> gFailAt{-1};
std::atomic<int> gCalls{0};
std::atomic<long> gLive{0};

void* Allocate(std::size_t size)
{
  if (gArmed.load() && gCalls.fetch_add(1) == gFailAt.load())
  {
    throw std::bad_alloc();
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr)
  {
    throw std::bad_alloc();
  }
  gLive.fetch_add(1);
  return p;
}

void Release(void* p) noexcept
{
  if (p != nullptr)
  {
    gLive.fetch_sub(1);
    std::free(p);
  }
}
} // namespace

void* operator new(std::size_t size)
{
  return Allocate(size);
}
void* operator new[](std::size_t size)
{
  return Allocate(size);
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

TEST(SpringAllocationTest, ASpringIsBuiltWholeOrNotAtAll)
{
  // Count what a spring allocates, then fail each of those allocations in turn.
  gCalls = 0;
  gFailAt = -1;
  gArmed = true;
  {
    Spring spring;
  }
  gArmed = false;
  const int allocations = gCalls.load();
  // One ring per line, the block scratch, the two arrays of delay taps and the noise draws.
  ASSERT_EQ(allocations, 8);

  for (int failAt = 0; failAt < allocations; ++failAt)
  {
    const long before = gLive.load();
    gCalls = 0;
    gFailAt = failAt;
    gArmed = true;
    bool thrown = false;
    try
    {
      Spring spring;
    }
    catch (const std::bad_alloc&)
    {
      thrown = true;
    }
    gArmed = false;
    EXPECT_TRUE(thrown) << "allocation " << failAt;
    EXPECT_EQ(gLive.load(), before) << "rings left behind when allocation " << failAt << " failed";
  }
}

TEST(SpringAllocationTest, RecalculatingAndProcessingAllocateNothing)
{
  Spring spring;
  double block[256] = {};
  block[0] = 1.0;
  gCalls = 0;
  gFailAt = 0; // any allocation would throw out of a noexcept function and end the program
  gArmed = true;
  spring.mDensity = 1.0;
  spring.Update();
  spring.Process(block, 256);
  gArmed = false;
  EXPECT_EQ(gCalls.load(), 0);
}
