/*
 * Tests the state chunk: SerializeState appends a four-byte length followed by compact JSON with
 * each parameter's name and raw value and a version string, and UnserializeState reads it back
 * from a given position, returning the position after it or -1. Helpers build chunks with any
 * length prefix in front of any text, read the text after the prefix, and collect the seven raw
 * values. The restore cases cover rounding, clamping and tolerance of JSON shape; the refusal
 * cases require that anything not taken for this plug-in's state changes no value, announces
 * nothing and creates no preset in slot 0.
 */
#include "PluginRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

using namespace iplug;

namespace
{

// The text of a fresh instance, 265 bytes: the springs value is the list index and Decay and
// Density are percentages.
const std::string kDefaultText =
    R"({"params":[{"name":"Springs Number","value":1.0},{"name":"Time","value":56.0},)"
    R"({"name":"Resonance","value":150.0},{"name":"Brightness","value":4000.0},{"name":"Decay","value":100.0},)"
    R"({"name":"Density","value":100.0},{"name":"Dry/Wet","value":30.0}],"version":"1.0.2"})";

// The length is given separately from the text, so that damaged prefixes can be built.
IByteChunk ChunkWithText(const std::string& text, int32_t length)
{
  IByteChunk chunk;
  chunk.Put(&length);
  chunk.PutBytes(text.data(), static_cast<int>(text.size()));
  return chunk;
}

IByteChunk ChunkWithText(const std::string& text)
{
  return ChunkWithText(text, static_cast<int32_t>(text.size()));
}

// Skips the four length bytes and keeps the text.
std::string TextOf(const RecordingPlugin& plug)
{
  IByteChunk chunk;
  plug.SerializeState(chunk);
  return std::string(reinterpret_cast<const char*>(chunk.GetData()) + 4,
                     static_cast<size_t>(chunk.Size() - 4));
}

std::vector<double> Values(const RecordingPlugin& plug)
{
  std::vector<double> values;
  for (int i = 0; i < kNumParams; ++i)
    values.push_back(plug.GetParam(i)->Value());
  return values;
}

} // namespace

// 269 bytes are the four-byte prefix plus the 265 bytes of text.
TEST(StateChunk, DefaultStateIs269BytesOfCompactJson)
{
  RecordingPlugin plug;
  IByteChunk chunk;
  EXPECT_TRUE(plug.SerializeState(chunk));
  ASSERT_EQ(chunk.Size(), 269);
  const uint8_t prefix[] = {0x09, 0x01, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(chunk.GetData(), prefix, 4), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.GetData()) + 4, 265), kDefaultText);

  // Appends after what the chunk already holds.
  IByteChunk prefilled;
  prefilled.PutBytes("ab", 2);
  plug.SerializeState(prefilled);
  // After the two bytes already there, 2 + 269 = 271, and reading from position 2 returns the end,
  // 271.
  EXPECT_EQ(prefilled.Size(), 271);
  EXPECT_EQ(plug.UnserializeState(prefilled, 2), 271);
}

// Numbers get the shortest form that reads back, with .0 on whole numbers and at least two
// exponent digits with a sign: 1e15 switches to 1e+15 while 999999999999999.0 stays fixed; NaN and
// infinity become null.
TEST(StateChunk, NumbersPrintedShortestWithPointZeroAndTwoDigitExponents)
{
  struct Case
  {
    double value;
    const char* text;
  } cases[] = {
      {56, "56.0"},
      {0, "0.0"},
      {-3, "-3.0"},
      {33.5, "33.5"},
      {0.0001, "0.0001"},
      {1e-05, "1e-05"},
      {1.5e-05, "1.5e-05"},
      {1e15, "1e+15"},
      {999999999999999.0, "999999999999999.0"},
      {0.1, "0.1"},
      {12.34, "12.34"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases)
  {
    RecordingPlugin plug;
    plug.GetParam(kDecay)->Set(c.value); // raw store: the writer prints what it finds
    const std::string text = TextOf(plug);
    const std::string expected = std::string(R"({"name":"Decay","value":)") + c.text + "}";
    EXPECT_NE(text.find(expected), std::string::npos) << c.text << " in " << text;
  }
}

TEST(StateChunk, RoundTripRestoresEveryValueAndAnnouncesAllInOrder)
{
  RecordingPlugin writer;
  // Non-default values, including the non-stepped 12.34 for Decay and the 0 edge for Density.
  const double values[] = {2, 91, 77, 5999, 12.34, 0, 100};
  for (int i = 0; i < kNumParams; ++i)
    writer.GetParam(i)->Set(values[i]);
  IByteChunk chunk;
  writer.SerializeState(chunk);

  RecordingPlugin reader;
  EXPECT_EQ(reader.UnserializeState(chunk, 0), chunk.Size());
  EXPECT_EQ(Values(reader), std::vector<double>(std::begin(values), std::end(values)));
  ASSERT_EQ(reader.announced.size(), 7u);
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(reader.announced[static_cast<size_t>(i)], std::make_pair(i, values[i]));
  // Springs value 2 means three springs, and brightness 5999 must reach spring 3.
  reader.ProcessBlock(nullptr, nullptr, 0);
  EXPECT_EQ(reader.mNumSprings.load(), 3);
  EXPECT_EQ(reader.mSprings[2].mBrightness, 5999);
  EXPECT_FALSE(reader.GetPresetInitialized(0)) << "a good restore makes no default preset";

  RecordingPlugin same;
  IByteChunk defaults;
  same.SerializeState(defaults);
  // A restore of the default text returns 269, the end of the chunk.
  EXPECT_EQ(same.UnserializeState(defaults, 0), 269);
  EXPECT_EQ(Values(same), (std::vector<double>{1, 56, 150, 4000, 100, 100, 30}));
}

// Parameters are found by exact name, and any the text leaves out keep their defaults: stepped
// values round half away from zero (57.6 to 58, 56.5 to 57) and out-of-range values clamp, so
// 18446744073709551615 gives Brightness 6000 and -1e300 gives Time 30.
TEST(StateChunk, TextsThatRestore)
{
  const std::vector<double> defaults = {1, 56, 150, 4000, 100, 100, 30};
  struct Case
  {
    const char* what;
    std::string text;
    std::vector<double> expected;
  } cases[] = {
      {"other order, extra members",
       R"({"x":1,"params":[{"value":1800,"name":"Time","extra":[1]},{"name":"Springs Number","value":0}],"version":"9"})",
       {0, 100, 150, 4000, 100, 100, 30}},
      {"stepped values round",
       R"({"params":[{"name":"Time","value":57.6}]})",
       {1, 58, 150, 4000, 100, 100, 30}},
      {"halves away from zero",
       R"({"params":[{"name":"Time","value":56.5}]})",
       {1, 57, 150, 4000, 100, 100, 30}},
      {"negative list value clamps",
       R"({"params":[{"name":"Springs Number","value":-3}]})",
       {0, 56, 150, 4000, 100, 100, 30}},
      {"too bright clamps",
       R"({"params":[{"name":"Brightness","value":7000}]})",
       {1, 56, 150, 6000, 100, 100, 30}},
      {"percentages are not stepped",
       R"({"params":[{"name":"Decay","value":12.34}]})",
       {1, 56, 150, 4000, 12.34, 100, 30}},
      {"integer and float alike",
       R"({"params":[{"name":"Time","value":60},{"name":"Resonance","value":60.0}]})",
       {1, 60, 60, 4000, 100, 100, 30}},
      {"unsigned and huge numbers",
       R"({"params":[{"name":"Brightness","value":18446744073709551615},{"name":"Time","value":-1e300}]})",
       {1, 30, 150, 6000, 100, 100, 30}},
      {"last of the same name wins",
       R"({"params":[{"name":"Time","value":40},{"name":"Time","value":41}]})",
       {1, 41, 150, 4000, 100, 100, 30}},
      {"names of others beside ours are passed over",
       R"({"params":[{"name":"time","value":99},{"name":"Other","value":"x"},{"name":"Time\u0000","value":9},)"
       R"({"name":"Decay","value":50}]})",
       {1, 56, 150, 4000, 50, 100, 30}},
      {"the last params member counts",
       R"({"params":[3],"params":[{"name":"Time","value":44}]})",
       {1, 44, 150, 4000, 100, 100, 30}},
      {"the last name and value of an element count",
       R"({"params":[{"name":"Decay","value":"x","name":"Time","value":45}]})",
       {1, 45, 150, 4000, 100, 100, 30}},
      {"nested members are passed over",
       R"({"a":{"params":[{"name":"Time","value":99}]},"params":[{"x":[{"name":"Decay"}],"name":"Time","value":46}]})",
       {1, 46, 150, 4000, 100, 100, 30}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       R"({"params":[{"name":"Time","value":47}]})",
       {1, 47, 150, 4000, 100, 100, 30}},
      {"text cut at a zero byte",
       std::string(R"({"params":[{"name":"Time","value":31}]})") + '\0' + "garbage",
       {1, 31, 150, 4000, 100, 100, 30}},
  };
  for (const auto& c : cases)
  {
    RecordingPlugin plug;
    const IByteChunk chunk = ChunkWithText(c.text);
    // The return value is the end of the chunk, and all seven parameters are announced even when
    // the text names only one.
    EXPECT_EQ(plug.UnserializeState(chunk, 0), chunk.Size()) << c.what;
    EXPECT_EQ(Values(plug), c.expected) << c.what;
    EXPECT_EQ(plug.announced.size(), 7u) << c.what;
    EXPECT_FALSE(plug.GetPresetInitialized(0)) << c.what;
  }
}

// Each case must return -1, and Decay set to 12 beforehand must survive, so neither a partial
// restore nor a reset to defaults can pass.
TEST(StateChunk, TextsThatAreNoStateOfOursAreRefusedAndChangeNothing)
{
  const std::string ofOthers = R"({"params":[{"name":"Gain","value":3},{"name":"time","value":40}]})";
  struct Case
  {
    const char* what;
    IByteChunk chunk;
  } cases[] = {
      {"value written as text",
       ChunkWithText(R"({"params":[{"name":"Time","value":40},{"name":"Decay","value":"56"}]})")},
      {"value missing", ChunkWithText(R"({"params":[{"name":"Time","value":40},{"name":"Decay"}]})")},
      {"name not a string", ChunkWithText(R"({"params":[{"name":"Time","value":40},{"name":5,"value":1}]})")},
      {"name missing", ChunkWithText(R"({"params":[{"name":"Time","value":40},{"value":1}]})")},
      {"element not an object", ChunkWithText(R"({"params":[{"name":"Time","value":40},3]})")},
      {"element an array", ChunkWithText(R"({"params":[{"name":"Time","value":40},[]]})")},
      {"value null (a NaN written out)",
       ChunkWithText(R"({"params":[{"name":"Time","value":40},{"name":"Decay","value":null}]})")},
      {"value an object", ChunkWithText(R"({"params":[{"name":"Time","value":{"v":40}}]})")},
      {"name an object", ChunkWithText(R"({"params":[{"name":{"n":"Time"},"value":40}]})")},
      {"params an object with members", ChunkWithText(R"({"params":{"a":{"name":"Time","value":40}}})")},
      {"params a number", ChunkWithText(R"({"params":7})")},
      {"root an array", ChunkWithText(R"([{"name":"Time","value":40}])")},
      {"root a string", ChunkWithText(R"("params")")},
      {"not JSON", ChunkWithText("{params:")},
      {"ten bytes that are not JSON", ChunkWithText("not json!!", 10)},
      {"truncated", ChunkWithText(R"({"params":[{"name":"Time","value":4)")},
      {"trailing text", ChunkWithText(R"({"params":[{"name":"Time","value":40}]}x)")},
      {"invalid UTF-8", ChunkWithText("{\"params\":[{\"name\":\"Ti\xFFme\",\"value\":40}]}")},
      {"NaN is no JSON", ChunkWithText(R"({"params":[{"name":"Time","value":NaN}]})")},
      {"Infinity is no JSON", ChunkWithText(R"({"params":[{"name":"Time","value":Infinity}]})")},
      {"a number past any double", ChunkWithText(R"({"params":[{"name":"Time","value":1e400}]})")},
      {"empty text", ChunkWithText("")},
      {"a second byte-order mark", ChunkWithText("\xEF\xBB\xBF\xEF\xBB\xBF{}")},
      // JSON that names none of our parameters is another plug-in's, or nothing at all.
      {"names of another plug-in", ChunkWithText(ofOthers)},
      {"no params", ChunkWithText(R"({"version":"1.0.2"})")},
      {"null text", ChunkWithText("null")},
      {"empty params", ChunkWithText(R"({"params":[]})")},
      {"params null", ChunkWithText(R"({"params":null})")},
      {"params an empty object", ChunkWithText(R"({"params":{}})")},
      {"byte-order mark and {}", ChunkWithText("\xEF\xBB\xBF{}")},
      {"a good params member followed by an empty one",
       ChunkWithText(R"({"params":[{"name":"Time","value":40}],"params":[]})")},
      // A damaged length: the text of the default state behind it.
      {"length 0", ChunkWithText(kDefaultText, 0)},
      {"length FFFFFFFF", ChunkWithText(kDefaultText, -1)},
  };
  for (const auto& c : cases)
  {
    RecordingPlugin plug;
    plug.GetParam(kDecay)->Set(12); // not a default: nothing may reset it either
    EXPECT_EQ(plug.UnserializeState(c.chunk, 0), -1) << c.what;
    EXPECT_EQ(Values(plug), (std::vector<double>{1, 56, 150, 4000, 12, 100, 30})) << c.what;
    EXPECT_TRUE(plug.announced.empty()) << c.what;
    EXPECT_FALSE(plug.GetPresetInitialized(0)) << c.what;
  }

  // A slot in use keeps its name and its state.
  RecordingPlugin plug;
  plug.GetParam(kTime)->Set(44);
  plug.MakeDefaultPreset("Kept");
  plug.GetParam(kTime)->Set(99);
  EXPECT_EQ(plug.UnserializeState(ChunkWithText("nope"), 0), -1);
  EXPECT_EQ(plug.GetPresetName(0), "Kept");
  EXPECT_EQ(plug.GetParam(kTime)->Value(), 99);
  ASSERT_TRUE(plug.RestorePreset(0));
  EXPECT_EQ(plug.GetParam(kTime)->Value(), 44);
}

// The prefix must fit in the chunk and lie between 1 and the remaining bytes; a shorter length
// reads truncated JSON and is refused, while bytes after the stated length are left unread and the
// return points at them: 4 plus the text size.
TEST(StateChunk, LengthPrefixRules)
{
  const std::string text = R"({"params":[{"name":"Time","value":40}]})";
  struct Case
  {
    const char* what;
    IByteChunk chunk;
    int startPos;
    int expectedPos;
    bool restores;
  } cases[] = {
      {"three bytes",
       []
       {
         IByteChunk c;
         c.PutBytes("abc", 3);
         return c;
       }(),
       0, -1, false},
      {"empty chunk", IByteChunk(), 0, -1, false},
      {"negative start", ChunkWithText(text), -1, -1, false},
      {"start past the end", ChunkWithText(text), 1000, -1, false},
      {"prefix larger than the rest", ChunkWithText(kDefaultText, 300), 0, -1, false},
      {"zero length", ChunkWithText(text, 0), 0, -1, false},
      {"negative length", ChunkWithText(text, -10), 0, -1, false},
      {"most negative length", ChunkWithText(text, INT32_MIN), 0, -1, false},
      {"length past any int", ChunkWithText(text, INT32_MAX), 0, -1, false},
      {"shorter length reads a prefix of the text", ChunkWithText(text, 5), 0, -1, false},
      {"text followed by more", ChunkWithText(text + "tail", static_cast<int32_t>(text.size())), 0,
       static_cast<int>(text.size()) + 4, true},
      {"exact", ChunkWithText(text), 0, static_cast<int>(text.size()) + 4, true},
  };
  for (auto& c : cases)
  {
    RecordingPlugin plug;
    // Time 40 comes only from a successful restore; otherwise the default 56 stays and nothing is
    // announced.
    EXPECT_EQ(plug.UnserializeState(c.chunk, c.startPos), c.expectedPos) << c.what;
    EXPECT_EQ(plug.GetParam(kTime)->Value(), c.restores ? 40 : 56) << c.what;
    EXPECT_EQ(plug.announced.size(), c.restores ? 7u : 0u) << c.what;
    EXPECT_FALSE(plug.GetPresetInitialized(0)) << c.what;
  }
}
