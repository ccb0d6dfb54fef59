/*
 * Checks that FUID builds its 16 bytes from four 32-bit words in either layout and reads the same
 * words and text back. It also checks that the interface ids match fixed values, and that a
 * speaker arrangement's channel count equals its number of set bits.
 */
#include "vst3/FUnknown.h"
#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using Steinberg::FUID;

namespace
{
std::vector<int> BytesOf(const FUID::Bytes& b)
{
  std::vector<int> v;
  // Each char goes through uint8_t first, so bytes above 0x7F compare as 0..255 and not as
  // negative values where char is signed.
  for (char c : b)
    v.push_back(static_cast<std::uint8_t>(c));
  return v;
}
} // namespace

TEST(FUID, BuildsBothByteLayoutsFromTheFourWords)
{
  struct Case
  {
    bool com;
    std::vector<int> bytes;
  };
  // The COM layout reverses the first word's bytes and each of the next two 16-bit halves:
  // 0xF2AEE70D becomes 0D E7 AE F2 and 0x00DE becomes DE 00. The last eight bytes are the same in
  // both layouts.
  const Case cases[] = {
      {false,
       {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E, 0x4E, 0x6F, 0x6C, 0x6B, 0x6F, 0x50, 0x41, 0x35}},
      {true,
       {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F, 0x4E, 0x6F, 0x6C, 0x6B, 0x6F, 0x50, 0x41, 0x35}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.com ? "COM layout" : "plain layout");
    const FUID::Bytes b = FUID::Make(0xF2AEE70D, 0x00DE4F4E, 0x4E6F6C6B, 0x6F504135, c.com);
    EXPECT_EQ(BytesOf(b), c.bytes);
    // The text form is the same whatever the layout.
    EXPECT_EQ(FUID::ToString(b.data(), c.com), "F2AEE70D00DE4F4E4E6F6C6B6F504135");
    const auto w = FUID::Words(b.data(), c.com);
    EXPECT_EQ(w, (std::array<std::uint32_t, 4>{0xF2AEE70D, 0x00DE4F4E, 0x4E6F6C6B, 0x6F504135}));
  }
}

TEST(FUID, InterfaceIdsUseThePlainLayoutOnLinux)
{
  EXPECT_FALSE(FUID::kComLayout);
  EXPECT_EQ(BytesOf(Steinberg::FUnknown::iid.bytes()),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}));
  EXPECT_EQ(Steinberg::Vst::IComponent::iid.ToString(), "E831FF31F2D54301928EBBEE25697802");
  EXPECT_EQ(Steinberg::Vst::IAudioProcessor::iid.ToString(), "42043F99B7DA453CA569E79D9AAEC33D");
  EXPECT_FALSE(Steinberg::Vst::IComponent::iid == Steinberg::Vst::IAudioProcessor::iid.data());
}

TEST(SpeakerArrangement, ChannelCountIsTheNumberOfBits)
{
  using namespace Steinberg::Vst::SpeakerArr;
  EXPECT_EQ(getChannelCount(kEmpty), 0);
  EXPECT_EQ(getChannelCount(kMono), 1);
  EXPECT_EQ(getChannelCount(kStereo), 2);
  // 0x3F has six bits set, so it counts six channels.
  EXPECT_EQ(getChannelCount(0x3F), 6);
}
