// Instances of the built module's effect, made through its create-effect-parameters procedure and driven
// as an AAX host drives them.
#include "AaxModule.h"
#include "AaxPlugin.h"

#include "../../support/NonFiniteBlock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

using vchost::AaxModule;
using vchost::AaxPlugin;

namespace
{
// Each test registers the built module, then makes instances of its one effect through AaxPlugin.
class AaxModuleInstance : public ::testing::Test
{
protected:
  // A failed registration ends the test here, before any instance is made.
  void SetUp() override { ASSERT_EQ(module.Register(), AAX_SUCCESS); }

  const vchost::AaxRecordingCollection::Effect& Effect() const { return module.FindEffect(); }

  /** Sets a parameter from the text the plug-in shows. */
  static void Set(AaxPlugin& plugin, const std::string& name, const std::string& text)
  {
    // A fatal assertion in this helper returns only from the helper, so the calling test goes on
    // with the parameter unset.
    const auto* p = plugin.FindParam(name);
    ASSERT_NE(p, nullptr) << name;
    // The text is parsed by the plug-in's own parsing, so "Three" or "80" are given as the display
    // shows them.
    const auto v = plugin.ParseValue(p->id, text);
    ASSERT_TRUE(v) << text;
    ASSERT_EQ(plugin.SetParam(p->id, *v), AAX_SUCCESS);
  }

  static std::string Shown(const AaxPlugin& plugin, const std::string& name)
  {
    const auto* p = plugin.FindParam(name);
    // Unknown names give "?" so a lookup miss shows up in the comparison rather than aborting.
    return p ? plugin.ValueText(p->id, plugin.Normalized(p->id)) : "?";
  }

  /** A few blocks of a decaying tone; the largest output magnitude, or NaN when a sample is not finite. */
  static double Peak(AaxPlugin& plugin, int blocks = 20, int frames = 512)
  {
    // The pointer arrays hold two entries, so this helper needs an instance of one or two
    // channels.
    const int channels = plugin.Channels();
    std::vector<std::vector<float>> in(static_cast<size_t>(channels),
                                       std::vector<float>(static_cast<size_t>(frames)));
    auto out = in;
    float* inPtr[2] = {};
    float* outPtr[2] = {};
    double peak = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
      for (int c = 0; c < channels; ++c)
      {
        // A 0.5-amplitude sine advancing 0.05 radians per sample, decaying by exp(-0.001 n). The
        // sample index n counts across blocks, so the tone runs on without a jump at block edges.
        for (int i = 0; i < frames; ++i)
          in[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<float>(
              0.5 * std::sin(0.05 * (b * frames + i)) * std::exp(-0.001 * (b * frames + i)));
        inPtr[c] = in[static_cast<size_t>(c)].data();
        outPtr[c] = out[static_cast<size_t>(c)].data();
      }
      plugin.Process(inPtr, outPtr, frames);
      for (const auto& ch : out)
        for (float x : ch)
        {
          // The first non-finite sample ends the run, and NaN makes any bound check on the result
          // fail.
          if (!std::isfinite(x))
            return std::nan("");
          peak = std::max(peak, static_cast<double>(std::fabs(x)));
        }
    }
    return peak;
  }

  AaxModule module{VC_AAX_MODULE};
};
} // namespace

TEST_F(AaxModuleInstance, EachConfigurationRendersTheSignalThroughTheReverb)
{
  for (int channels : {1, 2})
  {
    SCOPED_TRACE(channels);
    AaxPlugin plugin(Effect());
    ASSERT_EQ(plugin.Initialize(44100.0, channels), AAX_SUCCESS);
    Set(plugin, "Springs Number", "Three");
    Set(plugin, "Dry/Wet", "100");
    const double peak = Peak(plugin);
    // Above 0.01 shows the fully wet signal reaches the output; below 10 shows the reverb does not
    // run away.
    EXPECT_GT(peak, 0.01);
    EXPECT_LT(peak, 10.0);
  }
}

TEST_F(AaxModuleInstance, NaNAndInfInputNeverReachTheOutput)
{
  for (int channels : {1, 2})
    for (const char* dryWet : {"100", "30", "0"})
    {
      SCOPED_TRACE(testing::Message() << channels << " channel(s), Dry/Wet " << dryWet);
      AaxPlugin plugin(Effect());
      ASSERT_EQ(plugin.Initialize(48000.0, channels), AAX_SUCCESS);
      // Dry/Wet 0 is included so the dry path alone must not pass a non-finite sample either.
      Set(plugin, "Dry/Wet", dryWet);
      // The block always has two channels, so both pointers are valid even for a mono instance;
      // AllFinite checks only the first `channels`.
      auto in = vctest::NonFiniteBlock<float>(256);
      auto out = in;
      float* inPtr[] = {in[0].data(), in[1].data()};
      float* outPtr[] = {out[0].data(), out[1].data()};
      plugin.Process(inPtr, outPtr, 256);
      EXPECT_TRUE(vctest::AllFinite(out, channels));
    }
}

TEST_F(AaxModuleInstance, TwoInstancesRequestedAtOnceAreEachTheirOwn)
{
  std::atomic<int> ready{0};
  std::unique_ptr<AaxPlugin> made[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread(
        [&, t]
        {
          // Each thread counts itself in and spins until both have, so the two constructions start
          // as close together as the scheduler allows.
          ready.fetch_add(1);
          while (ready.load() < 2)
            std::this_thread::yield();
          made[t] = std::make_unique<AaxPlugin>(Effect());
        });
  for (auto& t : threads)
    t.join();
  ASSERT_TRUE(made[0] && made[1]);
  // Distinct effect objects show neither request got the other's instance.
  ASSERT_NE(made[0]->Effect(), made[1]->Effect());
  // Each keeps its own values and runs on its own.
  for (int t = 0; t < 2; ++t)
  {
    ASSERT_EQ(made[t]->Initialize(48000.0, 2), AAX_SUCCESS);
    Set(*made[t], "Dry/Wet", t == 0 ? "20" : "80");
  }
  EXPECT_EQ(Shown(*made[0], "Dry/Wet"), "20 %");
  EXPECT_EQ(Shown(*made[1], "Dry/Wet"), "80 %");
  for (auto& plugin : made)
    EXPECT_TRUE(std::isfinite(Peak(*plugin, 4)));
}

TEST_F(AaxModuleInstance, TheChunkIsTheStateAndComesBackIntoAnotherInstance)
{
  AaxPlugin a(Effect());
  ASSERT_EQ(a.Initialize(48000.0, 2), AAX_SUCCESS);
  Set(a, "Springs Number", "Three");
  Set(a, "Time", "80");
  Set(a, "Decay", "40");
  Set(a, "Dry/Wet", "55");
  EXPECT_EQ(a.ChunkID(), 0x6F504135u);
  const auto bytes = a.SaveChunk();
  // A 32-bit length, then that many bytes of JSON text naming every parameter.
  ASSERT_GT(bytes.size(), 4u);
  int32_t length = 0;
  // The length is read in the machine's own byte order.
  std::memcpy(&length, bytes.data(), 4);
  EXPECT_EQ(static_cast<size_t>(length), bytes.size() - 4);
  const std::string text(reinterpret_cast<const char*>(bytes.data()) + 4, bytes.size() - 4);
  // The value is stored as the shown 55.0, not as a normalized 0.55.
  EXPECT_NE(text.find("\"name\":\"Dry/Wet\",\"value\":55.0"), std::string::npos) << text;

  AaxPlugin b(Effect());
  ASSERT_EQ(b.Initialize(48000.0, 2), AAX_SUCCESS);
  ASSERT_EQ(b.LoadChunk(bytes), AAX_SUCCESS);
  // The restore posts one "current" value per parameter to the new instance's controller, in
  // parameter order.
  const auto posts = b.Controller()->Posts();
  ASSERT_EQ(posts.size(), a.Params().size());
  for (size_t i = 0; i < a.Params().size(); ++i)
  {
    const auto& p = a.Params()[i];
    SCOPED_TRACE(p.title);
    EXPECT_EQ(b.Normalized(p.id), a.Normalized(p.id));
    EXPECT_EQ(posts[i].kind, "current");
    EXPECT_EQ(posts[i].id, p.id);
    EXPECT_EQ(posts[i].value, a.Normalized(p.id));
  }
  // Saving the restored instance reproduces the chunk byte for byte.
  EXPECT_EQ(b.SaveChunk(), bytes);
}

TEST_F(AaxModuleInstance, AnInstanceThatRefusesANewStartStillReachesItsController)
{
  AaxPlugin plugin(Effect());
  ASSERT_EQ(plugin.Initialize(48000.0, 2), AAX_SUCCESS);
  // The controller is kept to check that a refused Initialize does not replace it.
  vchost::AaxController* first = plugin.Controller();
  const auto bytes = plugin.SaveChunk();
  // A negative sample rate is refused.
  EXPECT_EQ(plugin.Initialize(-48000.0, 2), AAX_ERROR_INVALID_ARGUMENT);
  // The instance runs on with the controller it kept: a restore posts its values there.
  ASSERT_EQ(plugin.LoadChunk(bytes), AAX_SUCCESS);
  EXPECT_EQ(first->Posts().size(), plugin.Params().size());
}

TEST_F(AaxModuleInstance, ADamagedChunkChangesNothingAndTheInstanceRunsOn)
{
  // Writes a declared length independent of the text that follows, so lengths and contents can
  // disagree.
  const auto chunkOf = [](int32_t length, const std::string& text)
  {
    std::vector<uint8_t> bytes(4 + text.size());
    std::memcpy(bytes.data(), &length, 4);
    std::memcpy(bytes.data() + 4, text.data(), text.size());
    return bytes;
  };
  // Length matching the text, for cases whose damage is in the JSON itself.
  const auto textOf = [&](const std::string& text)
  { return chunkOf(static_cast<int32_t>(text.size()), text); };
  AaxPlugin reference(Effect());
  const auto good = reference.SaveChunk();
  const std::string defaultText(good.begin() + 4, good.end());
  // Empty, too short for the length field, a length past the end, negative lengths, a zero length
  // with text, text that is not JSON, a value that is not a number, and an unknown parameter name.
  const std::vector<uint8_t> cases[] = {
      {},
      {1, 0},
      chunkOf(1000, R"({"params":[]})"),
      chunkOf(-5, "{}"),
      chunkOf(0, defaultText),
      chunkOf(-1, defaultText),
      chunkOf(10, "not json!!"),
      chunkOf(9, "{not json"),
      textOf(R"({"params":[{"name":"Dry/Wet","value":"much"}],"version":"1.0.2"})"),
      textOf(R"({"params":[{"name":"Gain","value":3.0}]})"),
  };
  for (const auto& bytes : cases)
  {
    SCOPED_TRACE(std::string(bytes.begin(), bytes.end()));
    AaxPlugin plugin(Effect());
    ASSERT_EQ(plugin.Initialize(48000.0, 2), AAX_SUCCESS);
    // Values differ from the defaults so any partial apply of the chunk would show.
    Set(plugin, "Dry/Wet", "42");
    Set(plugin, "Springs Number", "Two");
    EXPECT_EQ(plugin.LoadChunk(bytes), AAX_ERROR_INVALID_CHUNK_DATA);
    EXPECT_EQ(Shown(plugin, "Dry/Wet"), "42 %");
    EXPECT_EQ(Shown(plugin, "Springs Number"), "Two");
    EXPECT_TRUE(std::isfinite(Peak(plugin, 4)));
  }
  AaxPlugin plugin(Effect());
  AAX_SPlugInChunk foreign;
  // A chunk whose ID is not the plug-in's is refused with its own error.
  EXPECT_EQ(plugin.Effect()->SetChunk(0x41424344, &foreign), AAX_ERROR_INVALID_CHUNK_ID);
}
