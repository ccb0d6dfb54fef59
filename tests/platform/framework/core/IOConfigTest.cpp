/*
 * Checks the parsing of channel I/O texts: spaces separate layouts, a dash separates inputs from
 * outputs, and dots separate buses.
 */
#include "IOConfig.h"

#include <gtest/gtest.h>

using namespace iplug;

TEST(ParseChannelIOStr, MonoAndStereoLayouts)
{
  std::vector<IOConfig> configs;
  ASSERT_TRUE(ParseChannelIOStr("1-1 2-2", configs));
  ASSERT_EQ(configs.size(), 2u);
  const int expected[] = {1, 2};
  for (size_t i = 0; i < configs.size(); ++i)
  {
    for (ERoute dir : {kInput, kOutput})
    {
      EXPECT_EQ(configs[i].NBuses(dir), 1);
      EXPECT_EQ(configs[i].NChansOnBus(dir, 0), expected[i]);
      EXPECT_EQ(configs[i].NChansOnBus(dir, 1), 0);
      EXPECT_EQ(configs[i].GetTotalNChannels(dir), expected[i]);
    }
  }
}

TEST(ParseChannelIOStr, BusListsAndMalformedTexts)
{
  std::vector<IOConfig> configs;
  // "2.2-2" gives two input buses of two channels each.
  ASSERT_TRUE(ParseChannelIOStr("2.2-2", configs));
  EXPECT_EQ(configs[0].NBuses(kInput), 2);
  EXPECT_EQ(configs[0].GetTotalNChannels(kInput), 4);

  for (const char* bad :
       {static_cast<const char*>(nullptr), "", " ", "1", "1-", "-1", "1-1x", "a-b", "1--1", "1-1 2", "1.-1"})
  {
    // A failed parse leaves the vector as it was, here holding one default entry.
    std::vector<IOConfig> untouched(1);
    EXPECT_FALSE(ParseChannelIOStr(bad, untouched)) << (bad ? bad : "null");
    EXPECT_EQ(untouched.size(), 1u);
  }
}
