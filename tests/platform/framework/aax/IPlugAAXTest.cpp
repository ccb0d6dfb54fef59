// The AAX base driven as an AAX host drives an instance: initialise, automation, blocks through the
// process procedure, chunks.
#include "../RecordingSink.h"
#include "AaxController.h"
#include "TestPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

using iplug::AAX_CIPlugParameters;
using vchost::AaxController;
using vctest::FakeSurface;
using vctest::RecordingSink;

namespace
{
/** One block through the process procedure, as the host calls it; `channels` buffers each way. */
std::vector<std::vector<float>> Render(AAX_IEffectParameters* effect,
                                       const std::vector<std::vector<float>>& input, int outputChannels = -1)
{
  // The first input channel's length sets the frame count for every channel. With no input
  // channels the block has zero frames and, unless outputChannels is given, zero outputs.
  const int nIn = static_cast<int>(input.size());
  const int nOut = outputChannels < 0 ? nIn : outputChannels;
  const int frames = nIn ? static_cast<int>(input[0].size()) : 0;
  // The input is copied so the process procedure gets writable buffers without touching the
  // caller's vectors.
  std::vector<std::vector<float>> in = input;
  // Outputs start at -7 so any sample the process procedure leaves unwritten shows up, since every
  // check expects either processed input or 0.
  std::vector<std::vector<float>> out(static_cast<size_t>(nOut),
                                      std::vector<float>(static_cast<size_t>(frames), -7.f));
  std::vector<float*> inPtr, outPtr;
  for (auto& c : in)
    inPtr.push_back(c.data());
  for (auto& c : out)
    outPtr.push_back(c.data());
  AAX_SProcessContext context;
  // mEffect carries the instance that the process procedure renders.
  context.mEffect = effect;
  context.mInputs = inPtr.data();
  context.mOutputs = outPtr.data();
  context.mNumInputChannels = nIn;
  context.mNumOutputChannels = nOut;
  context.mNumSamples = frames;
  AAX_CIPlugParameters::StaticRenderAudio(&context);
  return out;
}

// Builds a channels × frames test signal: sample i is (i % 97) / 128, negated on every channel
// after the first, so each value is a multiple of 1/128 with magnitude at most 0.75; for example
// channel 1, frame 100 gives -3/128.
std::vector<std::vector<float>> Ramp(int channels, int frames)
{
  std::vector<std::vector<float>> s(static_cast<size_t>(channels),
                                    std::vector<float>(static_cast<size_t>(frames)));
  for (int c = 0; c < channels; ++c)
    for (int i = 0; i < frames; ++i)
      s[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<float>((c ? -1 : 1) * (i % 97) / 128.0);
  return s;
}

// Each test gets a fresh plug-in and a 48 kHz stereo-in, stereo-out controller; the plug-in is not
// initialised until a test calls Initialize.
class IPlugAAXTest : public ::testing::Test
{
protected:
  TestPlugin plugin;
  AaxController stereo{48000.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo};
};
} // namespace

TEST_F(IPlugAAXTest, NothingIsAnnouncedAtCreationAndInitializeResetsOnTheHostThread)
{
  EXPECT_TRUE(plugin.mChanges.empty());
  EXPECT_TRUE(plugin.mResets.empty());
  // Initialize resets once, on the calling thread, with the controller's rate and output count;
  // the announced block size is 512 before any block has run.
  ASSERT_EQ(plugin.Initialize(&stereo), AAX_SUCCESS);
  ASSERT_EQ(plugin.mResets.size(), 1u);
  EXPECT_FALSE(plugin.mResets[0].onAudioThread);
  EXPECT_EQ(plugin.mResets[0].sampleRate, 48000.0);
  EXPECT_EQ(plugin.mResets[0].outputs, 2);
  EXPECT_TRUE(plugin.mChanges.empty()); // the instance keeps what its constructor set
  EXPECT_EQ(plugin.GetAnnouncedBlockSize(), 512);
}

TEST_F(IPlugAAXTest, InitializeRefusesWhatTheLayoutCannotRun)
{
  // A null controller is refused before any case is built.
  EXPECT_EQ(plugin.Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  struct Case
  {
    double rate;
    uint32_t in, out;
    AAX_Result result;
    int outputs;
  };
  // Only mono or stereo with equal input and output is accepted; mismatched, three-channel or
  // empty layouts and zero, negative or NaN rates are refused, and a refusal must not reset.
  const Case cases[] = {
      {44100.0, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_SUCCESS, 1},
      {96000.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, AAX_SUCCESS, 2},
      {48000.0, AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo, AAX_ERROR_INVALID_ARGUMENT, 0},
      {48000.0, AAX_eStemFormat_3Channels, AAX_eStemFormat_3Channels, AAX_ERROR_INVALID_ARGUMENT, 0},
      {48000.0, AAX_eStemFormat_None, AAX_eStemFormat_None, AAX_ERROR_INVALID_ARGUMENT, 0},
      {0.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, AAX_ERROR_INVALID_ARGUMENT, 0},
      {-48000.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, AAX_ERROR_INVALID_ARGUMENT, 0},
      {std::nan(""), AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, AAX_ERROR_INVALID_ARGUMENT, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.in) + " -> " + std::to_string(c.out));
    // A fresh plug-in per case, so a refused case cannot inherit the connections of an accepted
    // one.
    TestPlugin p;
    AaxController controller(c.rate, c.in, c.out);
    EXPECT_EQ(p.Initialize(&controller), c.result);
    EXPECT_EQ(p.mResets.size(), c.result == AAX_SUCCESS ? 1u : 0u);
    if (c.result == AAX_SUCCESS)
    {
      EXPECT_EQ(p.NChannelsConnected(iplug::kOutput), c.outputs);
    }
  }
}

TEST_F(IPlugAAXTest, ABlockLongerThanAnyBeforeResetsFirstOnTheAudioThread)
{
  ASSERT_EQ(plugin.Initialize(&stereo), AAX_SUCCESS);
  // Clearing after Initialize drops its host-thread reset, so only what the blocks cause is
  // compared.
  plugin.mEvents.clear();
  plugin.mResets.clear();
  // The 32-bit buffers are converted in slices of 512 frames whatever the block.
  std::vector<int> expected;
  // Starts at 512, the size announced by Initialize; only a block longer than the longest so far
  // resets. For 512, 513, 513, 100, 2048, 1000, 2049 that gives resets before the first 513, the
  // 2048 and the 2049, three in all.
  int longest = 512;
  for (int frames : {512, 513, 513, 100, 2048, 1000, 2049})
  {
    SCOPED_TRACE(frames);
    const bool reset = frames > longest;
    longest = std::max(longest, frames);
    if (reset)
      expected.push_back(TestPlugin::kResetEvent);
    // Each block reaches ProcessBlock as 512-frame slices plus a remainder: 2049 frames give 512,
    // 512, 512, 512, 1.
    for (int done = 0; done < frames; done += 512)
      expected.push_back(std::min(512, frames - done));
    Render(&plugin, Ramp(2, frames));
    EXPECT_EQ(plugin.GetAnnouncedBlockSize(), longest);
  }
  EXPECT_EQ(plugin.mEvents, expected);
  // All three resets come from blocks, so each is marked as on the audio thread.
  ASSERT_EQ(plugin.mResets.size(), 3u);
  for (const auto& r : plugin.mResets)
    EXPECT_TRUE(r.onAudioThread);
}

TEST_F(IPlugAAXTest, AutomationIsAppliedOnTheHostThreadThatSendsIt)
{
  ASSERT_EQ(plugin.Initialize(&stereo), AAX_SUCCESS);
  std::thread::id host;
  // The setter runs on its own thread so the test can check that OnParamChange runs on the
  // caller's thread and not as audio-thread work.
  std::thread t(
      [&]
      {
        host = std::this_thread::get_id();
        EXPECT_EQ(plugin.SetParameterNormalizedValue("2", 0.5), AAX_SUCCESS);
        EXPECT_EQ(plugin.SetParameterNormalizedValue("1", 1.7), AAX_SUCCESS); // held to the range
      });
  t.join();
  // Both accepted sets announce a change; only the first is checked in detail.
  ASSERT_EQ(plugin.mChanges.size(), 2u);
  EXPECT_EQ(plugin.mChanges[0].paramIdx, 2);
  EXPECT_EQ(plugin.mChanges[0].thread, host);
  EXPECT_FALSE(plugin.mChanges[0].onAudioThread);
  // 0.5 on parameter 2 becomes 50, and 1.7 on parameter 1 is clamped to the top of its range, 100.
  EXPECT_EQ(plugin.GetParam(2)->Value(), 50.0);
  EXPECT_EQ(plugin.GetParam(1)->Value(), 100.0);

  // Only the IDs the instance hands out, and finite values, are taken.
  for (const char* id : {static_cast<const char*>(nullptr), "", "3", "-1", "01", "1x", " 1", "+1"})
  {
    SCOPED_TRACE(id ? id : "null");
    // The rejected IDs cover null, empty, an index past the three parameters, a sign, a leading
    // zero, trailing text and a leading space, so only the exact decimal text of an index is
    // taken.
    EXPECT_EQ(plugin.SetParameterNormalizedValue(id, 0.25), AAX_ERROR_INVALID_ARGUMENT);
  }
  EXPECT_EQ(plugin.SetParameterNormalizedValue("2", std::nan("")), AAX_ERROR_INVALID_ARGUMENT);
  // Refused calls change nothing: there are still two changes and parameter 2 is still at 50.
  EXPECT_EQ(plugin.mChanges.size(), 2u);
  EXPECT_EQ(plugin.GetParam(2)->Value(), 50.0);
}

TEST_F(IPlugAAXTest, ParametersAnswerInThePluginsOwnTexts)
{
  int32_t count = 0;
  ASSERT_EQ(plugin.GetNumberOfParameters(&count), AAX_SUCCESS);
  // There are three parameters, so 3 is the first invalid index, and the IDs are the decimal index
  // texts.
  EXPECT_EQ(count, 3);
  AAX_CParamID id = nullptr;
  EXPECT_EQ(plugin.GetParameterIDFromIndex(3, &id), AAX_ERROR_INVALID_ARGUMENT);
  ASSERT_EQ(plugin.GetParameterIDFromIndex(1, &id), AAX_SUCCESS);
  EXPECT_STREQ(id, "1");

  char name[3];
  // A three-byte buffer holds two characters and the terminator, so the name is cut to "Mo"; a
  // zero length is refused.
  ASSERT_EQ(plugin.GetParameterName("0", name, sizeof(name)), AAX_SUCCESS);
  EXPECT_STREQ(name, "Mo"); // cut to fit
  EXPECT_EQ(plugin.GetParameterName("0", name, 0), AAX_ERROR_NULL_OBJECT);

  struct Case
  {
    const char* id;
    double normalized;
    const char* text;
  };
  // Each text the plug-in shows for a normalised value must parse back to exactly that value: 0.5
  // on the three-entry list is its second entry "Two", and the integer's ends read as 30 and 100
  // ms.
  for (const Case& c :
       {Case{"0", 0.5, "Two"}, Case{"1", 0.0, "30 ms"}, Case{"1", 1.0, "100 ms"}, Case{"2", 0.5, "50 %"}})
  {
    SCOPED_TRACE(c.text);
    char text[32];
    ASSERT_EQ(plugin.GetParameterValueString(c.id, c.normalized, text, sizeof(text)), AAX_SUCCESS);
    EXPECT_STREQ(text, c.text);
    double back = -1.0;
    ASSERT_EQ(plugin.GetParameterValueFromString(c.id, &back, c.text), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ(back, c.normalized);
  }
  double v = -1.0;
  // Text that cannot be parsed is refused and leaves the output untouched.
  EXPECT_EQ(plugin.GetParameterValueFromString("1", &v, "fast"), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(v, -1.0);
  int32_t steps = 0;
  ASSERT_EQ(plugin.GetParameterNumberOfSteps("0", &steps), AAX_SUCCESS);
  // The three-entry list reports 2 steps.
  EXPECT_EQ(steps, 2);
  ASSERT_EQ(plugin.GetParameterDefaultNormalizedValue("2", &v), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(v, 0.3);
  // A null destination is refused.
  EXPECT_EQ(plugin.GetParameterNormalizedValue("2", nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(IPlugAAXTest, TheChunkHoldsExactlyTheStateAndARestoreTellsHostAndEditor)
{
  // Values are set before Initialize, so there is no host yet and the chunk is read from an
  // instance that was never initialised.
  plugin.SetParameterNormalizedValue("0", 1.0);
  plugin.SetParameterNormalizedValue("2", 0.75);
  AAX_CTypeID chunkID = 0;
  ASSERT_EQ(plugin.GetChunkIDFromIndex(0, &chunkID), AAX_SUCCESS);
  // The chunk ID is the uniqueID that MakeConfig sets.
  EXPECT_EQ(chunkID, static_cast<AAX_CTypeID>(iplug::MakeFourCC("Tst1")));
  uint32_t size = 0;
  // The host asks for the size first, then supplies a buffer of exactly that size.
  ASSERT_EQ(plugin.GetChunkSize(chunkID, &size), AAX_SUCCESS);
  std::vector<uint8_t> bytes(size);
  AAX_SPlugInChunk chunk;
  chunk.fSize = size;
  chunk.fData = bytes.data();
  ASSERT_EQ(plugin.GetChunk(chunkID, &chunk), AAX_SUCCESS);
  iplug::IByteChunk state;
  plugin.SerializeState(state);
  // The chunk must be byte for byte what SerializeState writes, with nothing added before or
  // after.
  ASSERT_EQ(chunk.fSize, static_cast<uint32_t>(state.Size()));
  EXPECT_EQ(std::memcmp(bytes.data(), state.GetData(), size), 0);

  TestPlugin other;
  // other is initialised on the fixture's controller, so the posts it makes during the restore are
  // read from stereo below.
  ASSERT_EQ(other.Initialize(&stereo), AAX_SUCCESS);
  RecordingSink sink;
  other.SetUI(FakeSurface(), &sink);
  ASSERT_EQ(other.SetChunk(chunkID, &chunk), AAX_SUCCESS);
  // UnserializeState is entered once, at byte 0.
  EXPECT_EQ(other.mRestoreStarts, std::vector<int>{0});
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(other.GetParam(i)->Value(), plugin.GetParam(i)->Value()) << i;
  // Every value, in index order, to the host and to the editor.
  const auto posts = stereo.Posts();
  ASSERT_EQ(posts.size(), 3u);
  ASSERT_EQ(sink.values.size(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    // Each restored value is posted as "current" under its decimal ID, in index order.
    EXPECT_EQ(posts[static_cast<size_t>(i)].kind, "current");
    EXPECT_EQ(posts[static_cast<size_t>(i)].id, std::to_string(i));
    EXPECT_DOUBLE_EQ(posts[static_cast<size_t>(i)].value, plugin.GetParam(i)->GetNormalized());
    EXPECT_EQ(sink.values[static_cast<size_t>(i)].first, i);
  }
  // sink is declared after other and is destroyed first; detaching here leaves other without its
  // address when that happens.
  other.SetUI(nullptr, nullptr);
}

TEST_F(IPlugAAXTest, ChunksThatAreNotTheInstancesAreRefusedAndLoseNothing)
{
  ASSERT_EQ(plugin.Initialize(&stereo), AAX_SUCCESS);
  plugin.SetParameterNormalizedValue("2", 0.75);
  const AAX_CTypeID mine = static_cast<AAX_CTypeID>(iplug::MakeFourCC("Tst1"));
  const AAX_CTypeID foreign = static_cast<AAX_CTypeID>(iplug::MakeFourCC("Othr"));
  // The buffer is zeroed so its first byte shows whether a refused call wrote anything.
  uint8_t buffer[64] = {};
  AAX_SPlugInChunk chunk;
  chunk.fData = buffer;
  uint32_t size = 0;

  // An ID other than "Tst1" is refused by the size, get and set calls alike.
  EXPECT_EQ(plugin.GetChunkSize(foreign, &size), AAX_ERROR_INVALID_CHUNK_ID);
  chunk.fSize = sizeof(buffer);
  EXPECT_EQ(plugin.GetChunk(foreign, &chunk), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(plugin.SetChunk(foreign, &chunk), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(plugin.GetChunk(mine, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(plugin.SetChunk(mine, nullptr), AAX_ERROR_NULL_OBJECT);
  int32_t n = 0;
  // There is one chunk, so index 1 is past the end.
  EXPECT_EQ(plugin.GetChunkIDFromIndex(1, &size), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(plugin.GetNumberOfChunks(&n), AAX_SUCCESS);
  EXPECT_EQ(n, 1);

  // Too small a buffer: the host learns what it needs and nothing is written.
  chunk.fSize = 8;
  // fSize is replaced by the size needed, 24 bytes here, and the buffer is left as it was.
  EXPECT_EQ(plugin.GetChunk(mine, &chunk), AAX_ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(chunk.fSize, 24u);
  EXPECT_EQ(buffer[0], 0);

  // A damaged chunk (not even one value fits): refused, values kept, host and editor told what they are.
  stereo.ClearPosts();
  // Five bytes of filler are not a valid state: the restore is refused, parameter 2 keeps 75, and
  // the host still receives three posts with the values the instance holds.
  chunk.fSize = 5;
  std::memset(buffer, 0x7F, sizeof(buffer));
  EXPECT_EQ(plugin.SetChunk(mine, &chunk), AAX_ERROR_INVALID_CHUNK_DATA);
  EXPECT_EQ(plugin.GetParam(2)->Value(), 75.0);
  EXPECT_EQ(stereo.Posts().size(), 3u);
  chunk.fSize = 0;
  // An empty chunk is refused the same way.
  EXPECT_EQ(plugin.SetChunk(mine, &chunk), AAX_ERROR_INVALID_CHUNK_DATA);
}

TEST_F(IPlugAAXTest, ThirtyTwoBitHostBuffersReachThePluginAsDoubles)
{
  plugin.SetParameterNormalizedValue("2", 0.5); // gain 1.5, exact in both widths
  {
    SCOPED_TRACE("before Initialize: silence");
    // Before Initialize the process procedure writes zeros over the -7 fill instead of processing.
    const auto out = Render(&plugin, Ramp(2, 64));
    for (const auto& c : out)
      for (float x : c)
        ASSERT_EQ(x, 0.f);
  }
  for (uint32_t stem : {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo})
  {
    const int channels = AAX_StemFormatChannelCount(stem);
    SCOPED_TRACE(channels);
    // The same plug-in is initialised again for each layout, at 44.1 kHz.
    AaxController controller(44100.0, stem, stem);
    ASSERT_EQ(plugin.Initialize(&controller), AAX_SUCCESS);
    const auto in = Ramp(channels, 300);
    // One output more than the layout: the host gets silence there, not stale samples.
    const auto out = Render(&plugin, in, channels + 1);
    // Each connected output is input × 1.5 converted back to float; because Ramp gives multiples
    // of 1/128 the product is exact, so equality holds.
    for (int c = 0; c < channels; ++c)
      for (size_t i = 0; i < in[0].size(); ++i)
        ASSERT_EQ(out[static_cast<size_t>(c)][i], static_cast<float>(in[static_cast<size_t>(c)][i] * 1.5))
            << c << ":" << i;
    // The channel beyond the layout is zeroed.
    for (float x : out[static_cast<size_t>(channels)])
      ASSERT_EQ(x, 0.f);
  }
  // A context without an instance of ours, or without a context, does nothing.
  AAX_CIPlugParameters::StaticRenderAudio(nullptr);
  AAX_SProcessContext empty;
  // A default-constructed context must also return without rendering.
  AAX_CIPlugParameters::StaticRenderAudio(&empty);
}

TEST_F(IPlugAAXTest, EditsOfThePluginsOwnReachTheHostsAutomation)
{
  plugin.InformHostOfParamChange(1, 0.5); // no host yet: nothing to tell
  ASSERT_EQ(plugin.Initialize(&stereo), AAX_SUCCESS);
  // A begin, set and end sequence reaches the host as touch, set and release posts in that order,
  // all under ID "1".
  plugin.BeginInformHostOfParamChange(1);
  plugin.InformHostOfParamChange(1, 0.5);
  plugin.EndInformHostOfParamChange(1);
  plugin.InformHostOfParamChange(9, 0.5); // not a parameter
  const auto posts = stereo.Posts();
  // Three posts: neither the call before Initialize nor the one for index 9 adds one.
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[0].kind, "touch");
  EXPECT_EQ(posts[1].kind, "set");
  EXPECT_EQ(posts[1].value, 0.5);
  EXPECT_EQ(posts[2].kind, "release");
  for (const auto& p : posts)
    EXPECT_EQ(p.id, "1");
}
