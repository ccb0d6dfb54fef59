/*
 * Checks that RandomSource reproduces the C library's rand() sequence for each listed seed,
 * whether drawn one at a time, in blocks or as shifted sums, and that a new or other-thread
 * generator starts as if seeded with one. Each test seeds srand and the source alike, so every
 * comparison also advances rand in step with the source.
 */
#include "dsp/RandomSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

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

// Blocks of every size around the table's length, one after another, then single draws: the same
// sequence as the C library's, so a block draw leaves the generator where the single draws would.
TEST(RandomSourceTest, BlockDrawsGiveTheSameSequence)
{
  std::srand(7);
  RandomSource source;
  source.Seed(7);
  for (const int n : {0, 1, 2, 3, 30, 31, 32, 62, 1024})
  {
    std::vector<int> got(static_cast<size_t>(n), -1);
    source.Draw(n, [&](int i, int value) { got[static_cast<size_t>(i)] = value; });
    for (int i = 0; i < n; ++i)
    {
      ASSERT_EQ(got[static_cast<size_t>(i)], std::rand()) << "block of " << n << ", draw " << i;
    }
    // One single draw after each block proves the block left the generator exactly where the same
    // number of single draws would.
    ASSERT_EQ(source.Next(), std::rand()) << "after a block of " << n;
  }
  for (const int n : {0, 1, 2, 3, 4, 5, 30, 31, 32, 33, 62, 1024})
  {
    // The scratch history is sized by HistorySize for the block length, including zero.
    std::vector<std::uint32_t> history(static_cast<size_t>(RandomSource::HistorySize(n)));
    const std::uint32_t* const sums = source.DrawSums(n, history.data());
    for (int i = 0; i < n; ++i)
    {
      // Each sum, shifted right by one bit, must equal the matching rand() value.
      ASSERT_EQ(static_cast<int>(sums[i] >> 1), std::rand()) << "sums of " << n << ", draw " << i;
    }
    ASSERT_EQ(source.Next(), std::rand()) << "after sums of " << n;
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
  // expectThere is never seeded: the other thread's generator must start as if seeded with one,
  // untouched by the Seed(99) made on this thread.
  EXPECT_EQ(there, expectThere.Next());
}
