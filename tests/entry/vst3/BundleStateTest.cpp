// Host state through the built bundle: save, restore into a fresh instance, and damaged streams.
#include "MemoryStream.h"
#include "Vst3Module.h"
#include "Vst3Plugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace
{
// Each test gets the bundle loaded once and makes instances of its effect class from it. The tests
// compare instances by the normalized value of every parameter, listed in parameter order.
class BundleState : public ::testing::Test
{
protected:
  // Declared first, so it is built before any instance and destroyed after the instances a test
  // body keeps in locals, which all refer to it.
  vchost::Vst3Module module{VC_VST3_BUNDLE};

  std::unique_ptr<vchost::Vst3Plugin> Make()
  {
    return std::make_unique<vchost::Vst3Plugin>(module, module.FindEffectClass());
  }

  // One entry per parameter, in the order Params lists them, so two vectors are equal only if
  // every parameter holds the same normalized value.
  static std::vector<double> Values(vchost::Vst3Plugin& p)
  {
    std::vector<double> v;
    for (const auto& param : p.Params())
      v.push_back(p.Normalized(param.id));
    return v;
  }

  /** A block through the instance: it answers and its output is finite. */
  static void ExpectWorking(vchost::Vst3Plugin& p)
  {
    // The 128-frame, single-precision setup matches the buffers below. The instance is stopped
    // again before the range checks and the save.
    p.Start(44100.0, 128, false);
    std::vector<float> l(128, 0.5f);
    std::vector<float> r(128, 0.5f);
    float* in[] = {l.data(), r.data()};
    std::vector<float> ol(128);
    std::vector<float> orr(128);
    float* out[] = {ol.data(), orr.data()};
    EXPECT_EQ(p.Process(in, out, 128), kResultOk);
    // Only the left output is checked; the ASSERT leaves this helper at the first non-finite
    // sample.
    for (float x : ol)
      ASSERT_TRUE(std::isfinite(x));
    p.Stop();
    for (const auto& param : p.Params())
    {
      const double v = p.Normalized(param.id);
      // Even after a refused restore, every parameter must stay within 0 to 1; the title names any
      // one that does not.
      EXPECT_TRUE(v >= 0.0 && v <= 1.0) << param.title;
    }
    // A non-empty save shows the instance can still write its state after the failed load.
    EXPECT_FALSE(p.SaveState().empty());
  }
};

/** A length prefix, the text, and the bypass flag when there is one. */
std::vector<char> Chunk(int32 length, const std::string& text, const int32* bypass)
{
  // The length goes in as the raw four bytes of an int32 in host byte order, the same way the
  // tests read it back with memcpy. It need not match the text. For example, Chunk(300, ten 'x',
  // &kOff) is 4 + 10 + 4 = 18 bytes that claim 300.
  std::string b(reinterpret_cast<const char*>(&length), 4);
  b += text;
  if (bypass)
    b.append(reinterpret_cast<const char*>(bypass), 4);
  return {b.begin(), b.end()};
}
} // namespace

TEST_F(BundleState, RoundTripsIntoAFreshInstance)
{
  auto a = Make();
  const std::pair<const char*, const char*> settings[] = {
      {"Springs Number", "Three"}, {"Time", "80"}, {"Resonance", "222"}, {"Decay", "33.5"}, {"Bypass", "On"}};
  for (const auto& [name, text] : settings)
  {
    const auto* p = a->FindParam(name);
    ASSERT_NE(p, nullptr) << name;
    // Each display text is parsed by the parameter itself, so the stored value is whatever that
    // parameter maps the text to.
    a->SetParam(p->id, *a->ParseValue(p->id, text));
  }
  const auto saved = a->SaveState();
  // The plug-in's chunk (length-prefixed text) and then the bypass flag.
  int32 n = 0;
  // A saved stream is laid out as: the int32 length n, then n bytes of text, then a four-byte
  // bypass flag, so its size is n + 8.
  std::memcpy(&n, saved.data(), 4);
  ASSERT_EQ(saved.size(), static_cast<size_t>(n) + 8);
  int32 bypass = 0;
  std::memcpy(&bypass, saved.data() + 4 + n, 4);
  // Bypass was set to On, so the flag after the text is 1.
  EXPECT_EQ(bypass, 1);
  // The text stores each parameter by name; Time given as 80 is written as the number 80.0.
  EXPECT_NE(std::string(saved.data() + 4, static_cast<size_t>(n)).find("\"name\":\"Time\",\"value\":80.0"),
            std::string::npos);

  auto b = Make();
  // The fresh instance must differ first, or the equality after the load would prove nothing.
  EXPECT_NE(Values(*b), Values(*a));
  ASSERT_EQ(b->LoadState(saved), kResultOk);
  EXPECT_EQ(Values(*b), Values(*a));
  // The value with id 0 reads back as Three, the text given to Springs Number above.
  EXPECT_EQ(b->ValueText(0, b->Normalized(0)), "Three");
  // Saving the restored instance gives byte-for-byte the same stream.
  EXPECT_EQ(b->SaveState(), saved);
}

TEST_F(BundleState, StreamsThatHoldNoStateOfOursAreRefusedAndChangeNothing)
{
  // Static, so the lambda can take its address without capturing anything.
  static constexpr int32 kOff = 0;
  const auto Whole = [](const std::string& text)
  { return Chunk(static_cast<int32>(text.size()), text, &kOff); };
  auto ref = Make();
  const auto good = ref->SaveState();
  // The default JSON text with its length prefix and flag stripped, used by the cases that pair
  // good text with a wrong length.
  const std::string defaultText(good.begin() + 4, good.end() - 4);
  struct Case
  {
    const char* what;
    std::vector<char> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"three bytes", {'\x09', '\x01', '\x00'}},
      {"flag cut short", std::vector<char>(good.begin(), good.end() - 1)},
      {"text cut short", std::vector<char>(good.begin(), good.begin() + 100)},
      {"length beyond the stream", Chunk(300, std::string(10, 'x'), &kOff)},
      {"negative length", Chunk(-5, "", &kOff)},
      {"length 0 before a good text", Chunk(0, defaultText, &kOff)},
      {"length FFFFFFFF before a good text", Chunk(-1, defaultText, &kOff)},
      {"ten bytes that are not JSON", Whole("not json!!")},
      {"text that is not JSON", Whole("{\"params\":[")},
      {"wrong shape", Whole("{\"params\":[{\"name\":\"Time\",\"value\":\"56\"}]}")},
      {"another plug-in's parameters", Whole("{\"params\":[{\"name\":\"Gain\",\"value\":3.0}]}")},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto p = Make();
    // These values move away from the defaults, so a refused load that reset the instance would
    // show up in the comparison.
    p->SetParam(1, 1.0);
    p->SetParam(6, 0.9);
    p->SetParam(7, 1.0); // Bypass on
    const auto before = Values(*p);
    // A stream the plug-in cannot use is answered with kResultFalse, and no value may change.
    EXPECT_EQ(p->LoadState(c.bytes), kResultFalse);
    EXPECT_EQ(Values(*p), before);
    ExpectWorking(*p);
  }
}

TEST_F(BundleState, AStateWithoutTheBypassFlagLoadsItsValuesWithBypassOff)
{
  auto a = Make();
  a->SetParam(1, 1.0);
  a->SetParam(0, 1.0);
  const auto saved = a->SaveState();
  auto b = Make();
  b->SetParam(7, 1.0);
  // Dropping the last four bytes removes only the bypass flag.
  ASSERT_EQ(b->LoadState(std::vector<char>(saved.begin(), saved.end() - 4)), kResultOk);
  EXPECT_EQ(Values(*b), Values(*a));
  // b had Bypass (id 7) on; the older layout turns it off.
  EXPECT_EQ(b->Normalized(7), 0.0);
  // The new save writes the flag again (0), so it matches a's save, whose bypass was off.
  EXPECT_EQ(b->SaveState(), saved);
}

TEST_F(BundleState, OnlyTheHostsWindowOfTheStreamIsRead)
{
  // A host may hand over a stream positioned after its own header.
  auto a = Make();
  a->SetParam(1, 1.0);
  vchost::MemoryStream stream;
  char header[] = "HOSTHEADER";
  // Ten bytes: the header without its terminating NUL.
  stream.write(header, 10, nullptr);
  // The state is written from the stream's current position, after the header.
  ASSERT_EQ(a->Component()->getState(&stream), kResultOk);
  // setState starts at offset 10 and must read only from there, never from the stream's start.
  stream.seek(10, IBStream::kIBSeekSet, nullptr);
  auto b = Make();
  ASSERT_EQ(b->Component()->setState(&stream), kResultOk);
  EXPECT_EQ(b->Normalized(1), 1.0);
}

TEST_F(BundleState, RestoresAndHostValuesWhileTheAudioThreadProcesses)
{
  // Two states to switch between, taken from instances set apart.
  auto a = Make();
  a->SetParam(0, 1.0);
  a->SetParam(1, 1.0);
  const auto stateA = a->SaveState();
  auto b = Make();
  b->SetParam(0, 0.0);
  b->SetParam(5, 0.2);
  const auto stateB = b->SaveState();

  auto p = Make();
  p->Start(48000.0, 64, false);
  std::atomic<bool> done{false};
  std::atomic<bool> finite{true};
  std::thread audio(
      [&]
      {
        std::vector<float> l(64, 0.2f);
        std::vector<float> r(64, -0.2f);
        std::vector<float> ol(64);
        std::vector<float> orr(64);
        float* in[] = {l.data(), r.data()};
        float* out[] = {ol.data(), orr.data()};
        // Runs at least 200 blocks and keeps going until the main thread sets done, so the loads
        // below overlap processing.
        for (int block = 0; !done.load() || block < 200; ++block)
        {
          // Automates id 6 at the first sample of each block, cycling through 0, 0.1, … 0.9.
          p->NextChanges().Add(6, 0, (block % 10) / 10.0);
          if (p->Process(in, out, 64) != kResultOk)
            finite = false;
          for (float x : ol)
            if (!std::isfinite(x))
              finite = false;
        }
      });
  for (int i = 0; i < 60; ++i)
  {
    // Even i loads stateB and odd i loads stateA, while the controller changes id 2 in steps of
    // 1/6.
    EXPECT_EQ(p->LoadState(i % 2 ? stateA : stateB), kResultOk);
    p->Controller()->setParamNormalized(2, (i % 7) / 6.0);
  }
  // One last load of stateA, so the final values should equal a's.
  EXPECT_EQ(p->LoadState(stateA), kResultOk);
  done = true;
  audio.join();
  p->Stop();
  EXPECT_TRUE(finite.load());
  const auto values = Values(*p);
  const auto expected = Values(*a);
  for (size_t i = 0; i < values.size(); ++i)
  {
    // Index 6 is skipped because the audio thread keeps writing id 6 until it is joined.
    if (i != 6) // the audio thread's automation owns the mix
    {
      EXPECT_EQ(values[i], expected[i]) << p->Params()[i].title;
    }
  }
}
