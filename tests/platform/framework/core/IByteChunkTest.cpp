/*
 * Checks the byte chunk. Appends return the new size, and reads return the position after the read
 * or -1. Reads that do not fit leave the destination unchanged.
 */
#include "IByteChunk.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

using iplug::IByteChunk;

TEST(IByteChunk, AppendsValuesAndBytesInMachineOrder)
{
  IByteChunk chunk;
  const int32_t length = 265;
  EXPECT_EQ(chunk.Put(&length), 4);
  EXPECT_EQ(chunk.PutBytes("abc", 3), 7);
  // Null, empty and negative-length appends add nothing and still return the size.
  EXPECT_EQ(chunk.PutBytes(nullptr, 5), 7);
  EXPECT_EQ(chunk.PutBytes("x", 0), 7);
  EXPECT_EQ(chunk.PutBytes("x", -2), 7);
  // 265 is 0x109, so a little-endian machine stores 09 01 00 00.
  const uint8_t expected[] = {0x09, 0x01, 0x00, 0x00, 'a', 'b', 'c'};
  ASSERT_EQ(chunk.Size(), 7);
  EXPECT_EQ(std::memcmp(chunk.GetData(), expected, 7), 0);

  int32_t back = 0;
  EXPECT_EQ(chunk.Get(&back, 0), 4);
  EXPECT_EQ(back, 265);

  // Appending a part of itself copies the bytes, even when the storage moves.
  chunk.PutBytes(chunk.GetData() + 4, 3);
  char tail[3] = {};
  // Reading 3 bytes at 7 returns 10, the position after them.
  EXPECT_EQ(chunk.GetBytes(tail, 3, 7), 10);
  EXPECT_EQ(std::memcmp(tail, "abc", 3), 0);
}

TEST(IByteChunk, ReadsOutsideTheChunkAnswerMinusOneAndTouchNothing)
{
  IByteChunk chunk;
  chunk.Resize(10);
  struct Case
  {
    int size;
    int pos;
    int expected;
  } cases[] = {
      {4, 0, 4},   {4, 6, 10},  {4, 7, -1},       {0, 10, 10},      {0, 11, -1},
      {4, -1, -1}, {-1, 0, -1}, {4, INT_MAX, -1}, {INT_MAX, 5, -1}, {4, INT_MAX - 2, -1},
  };
  // The chunk holds 10 bytes, and a read may end exactly at 10. Negative sizes or positions, reads
  // past the end, and any size and position whose sum would overflow int all return -1.
  for (const auto& c : cases)
  {
    uint8_t buffer[16];
    std::memset(buffer, 0xAB, sizeof buffer);
    EXPECT_EQ(chunk.GetBytes(buffer, c.size, c.pos), c.expected) << c.size << " at " << c.pos;
    if (c.expected < 0)
    {
      EXPECT_EQ(buffer[0], 0xAB);
    }
  }
  EXPECT_EQ(chunk.GetBytes(nullptr, 1, 0), -1);
  chunk.Resize(-5);
  EXPECT_EQ(chunk.Size(), 0);
}
