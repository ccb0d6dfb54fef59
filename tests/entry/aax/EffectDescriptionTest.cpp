// The entry's description functions called directly: other names texts than the product's, and each
// configuration's setup record.
#include "AaxRecordingCollection.h"
#include "VelmoraCoilwaveAAX.h"

#include <gtest/gtest.h>

using iplug::AAX_SIPlugSetupInfo;
using iplug::IOConfig;
using vchost::AaxRecordingCollection;

TEST(AaxEffectDescription, EachNameUpToAnEmptyOneGoesToDescriptorAndPackage)
{
  struct Case
  {
    const char* text;
    std::vector<std::string> names;
  };
  // Names come from the text split at newlines, in order, and the first empty name ends the list.
  // "Velmora\n\nCoilwave" therefore yields only "Velmora", and a leading newline or empty text
  // yields none.
  const Case cases[] = {
      {"VelmoraCoilwave", {"VelmoraCoilwave"}},
      {"VelmoraCoilwave\nCoilwave", {"VelmoraCoilwave", "Coilwave"}},
      {"\nVelmoraCoilwave", {}},
      {"Velmora\n\nCoilwave", {"Velmora"}},
      {"Velmora\n", {"Velmora"}},
      {"", {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    AaxRecordingCollection collection;
    // Success is returned even when no name is added, and the one effect is still recorded.
    EXPECT_EQ(vcaax::DescribeEffect(&collection, c.text), AAX_SUCCESS);
    ASSERT_EQ(collection.Effects().size(), 1u);
    EXPECT_EQ(collection.Effects()[0].descriptor->Names(), c.names);
    // The package gets the same names as the descriptor.
    EXPECT_EQ(collection.PackageNames(), c.names);
  }
  // Without a collection nothing can be described, and the call reports a null object.
  EXPECT_EQ(vcaax::DescribeEffect(nullptr, "VelmoraCoilwave"), AAX_ERROR_NULL_OBJECT);
}

TEST(AaxEffectDescription, StemsAndMidiFillOnlyTheirFields)
{
  struct Case
  {
    const char* io;
    uint32_t in, out;
    int32_t aux;
  };
  // "2-2.2" adds one aux output stem beside the stereo pair. In "11-16" the 11 inputs have no stem
  // format, so the input stays None while 16 outputs get the 16-channel format.
  for (const Case& c : {Case{"1-1", AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, 0},
                        Case{"2-2", AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, 0},
                        Case{"2-2.2", AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, 1},
                        Case{"11-16", AAX_eStemFormat_None, AAX_eStemFormat_16Channels, 0}})
  {
    SCOPED_TRACE(c.io);
    std::vector<IOConfig> configs;
    // Only the first parsed configuration is described.
    ASSERT_TRUE(iplug::ParseChannelIOStr(c.io, configs));
    AAX_SIPlugSetupInfo setup;
    // The two IDs passed in come back unchanged as the native and AudioSuite plug-in IDs;
    // manufacturer and product IDs are fixed by the entry.
    vcaax::DescribeStemsAndMidi(configs[0], 0x49454631, 0x49454131, setup);
    EXPECT_EQ(setup.mInputStemFormat, c.in);
    EXPECT_EQ(setup.mOutputStemFormat, c.out);
    EXPECT_EQ(setup.mNumAuxOutputStems, c.aux);
    EXPECT_EQ(setup.mManufacturerID, 0x4E6F6C6Bu);
    EXPECT_EQ(setup.mProductID, 0x6F504135u);
    EXPECT_EQ(setup.mPluginID, 0x49454631u);
    EXPECT_EQ(setup.mAudioSuiteID, 0x49454131u);
    EXPECT_TRUE(setup.mCanBypass);
    EXPECT_FALSE(setup.mNeedsInputMIDI);
    EXPECT_STREQ(setup.mInputMIDINodeName, "VelmoraCoilwave Midi");
    EXPECT_EQ(setup.mInputMIDIChannelMask, 0x0001u);
    EXPECT_FALSE(setup.mNeedsOutputMIDI);
    EXPECT_STREQ(setup.mOutputMIDINodeName, "VelmoraCoilwave Midi");
    EXPECT_EQ(setup.mOutputMIDIChannelMask, 0xFFFFu);
    EXPECT_TRUE(setup.mNeedsTransport);
    EXPECT_EQ(setup.mLatency, 0);
    // The framework's defaults stay.
    EXPECT_FALSE(setup.mNeedsGlobalMIDI);
    EXPECT_EQ(setup.mNumAdditionalInputMIDINodes, 0);
    EXPECT_EQ(setup.mNumMeters, 0);
    EXPECT_FALSE(setup.mNeedsSideChainInput);
    EXPECT_EQ(setup.mHybridInputStemFormat, static_cast<uint32_t>(AAX_eStemFormat_None));
    EXPECT_EQ(setup.mHybridOutputStemFormat, static_cast<uint32_t>(AAX_eStemFormat_None));
  }
}

TEST(AaxEffectDescription, EveryChannelCountHasItsStemFormat)
{
  // Counts with no stem format, including negative, zero, 11, 15 and 17, all give the same value
  // as 0.
  const std::pair<int, uint32_t> table[] = {
      {-1, 0xFF9C0000}, {0, 0xFF9C0000},  {1, 0x00000001},  {2, 0x00010002},
      {3, 0x00020003},  {4, 0x000E0004},  {5, 0x00050005},  {6, 0x00060006},
      {7, 0x000B0007},  {8, 0x000C0008},  {9, 0x00120009},  {10, 0x000D000A},
      {11, 0xFF9C0000}, {15, 0xFF9C0000}, {16, 0x00130010}, {17, 0xFF9C0000}};
  for (const auto& [channels, format] : table)
    EXPECT_EQ(vcaax::StemFormatForChannels(channels), format) << channels;
}
