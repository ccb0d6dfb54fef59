#include "dsp/RandomSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <thread>

TEST(RandomSourceTest, MatchesTheCLibraryForEverySeed)
{
  static_assert(RandomSource::kMax == RAND_MAX);
  for (unsigned seed : {0u, 1u, 2u, 42u, 12345u, 1765929600u, 2147483647u, 2147483648u, UINT_MAX})
  {
    std::srand(seed);
    RandomSource source;
    source.Seed(seed);
    for (int i = 0; i < 2000; ++i)
    {
      ASSERT_EQ(source.Next(), std::rand()) << "seed " << seed << ", draw " << i;
    }
  }
}

TEST(RandomSourceTest, StartsAsIfSeededWithOne)
{
  RandomSource fresh, seeded;
  seeded.Seed(1);
  for (int i = 0; i < 100; ++i)
  {
    ASSERT_EQ(fresh.Next(), seeded.Next());
  }
}

TEST(RandomSourceTest, SeedingActsOnTheCallingThreadOnly)
{
  RandomSource::ThisThread().Seed(99);
  const int here = RandomSource::ThisThread().Next();

  int there = -1;
  std::thread other([&] { there = RandomSource::ThisThread().Next(); });
  other.join();

  RandomSource expectHere, expectThere;
  expectHere.Seed(99);
  EXPECT_EQ(here, expectHere.Next());
  EXPECT_EQ(there, expectThere.Next());
}
