#include "ProbePlugin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace iplug;

namespace
{

std::string TempPath(const char* name)
{
  return testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(IPluginBase, ConstructionAnnouncesNothingAndLeavesSlotsUnused)
{
  ProbePlugin plug(2);
  EXPECT_EQ(plug.NParams(), 3);
  EXPECT_TRUE(plug.changes.empty());
  EXPECT_EQ(plug.NPresets(), 2);
  EXPECT_FALSE(plug.GetPresetInitialized(0));
  EXPECT_EQ(plug.GetParam(3), nullptr);
  EXPECT_EQ(plug.GetParam(-1), nullptr);
  EXPECT_EQ(plug.GetHost(), kHostUnknown);
  EXPECT_EQ(plug.GetTailSize(), 0);
}

TEST(IPluginBase, ParamResetAnnouncesEveryParameterInOrder)
{
  ProbePlugin plug;
  plug.GetParam(1)->Set(80);
  plug.OnParamReset(kPresetRecall);
  const std::vector<std::pair<int, double>> expected = {{0, 1}, {1, 80}, {2, 30}};
  EXPECT_EQ(plug.changes, expected);
}

TEST(IPluginBase, DefaultPresetTakesFirstUnusedSlotOnly)
{
  ProbePlugin plug(3);
  plug.MakeDefaultPreset();
  EXPECT_TRUE(plug.GetPresetInitialized(0));
  EXPECT_EQ(plug.GetPresetName(0), "Empty");
  EXPECT_FALSE(plug.GetPresetInitialized(1));

  // Only the first nPresets slots are looked at.
  plug.MakeDefaultPreset("Named", 1);
  EXPECT_FALSE(plug.GetPresetInitialized(1));
  plug.MakeDefaultPreset("Named", 3);
  EXPECT_EQ(plug.GetPresetName(1), "Named");

  plug.EnsureDefaultPreset();
  EXPECT_EQ(plug.GetPresetName(2), "Empty");
  EXPECT_EQ(plug.GetPresetName(1), "Named");

  // A slot holds the state of the moment it was made and restores it.
  plug.GetParam(1)->Set(99);
  EXPECT_TRUE(plug.RestorePreset(0));
  EXPECT_EQ(plug.GetParam(1)->Value(), 56);
  EXPECT_FALSE(plug.RestorePreset(7));
}

TEST(IPluginBase, HostIdentificationFindsLogicInAnyCase)
{
  struct Case
  {
    const char* name;
    EHost host;
  } cases[] = {{"Logic Pro X", kHostLogic}, {"LOGIC", kHostLogic}, {"mylogical", kHostLogic},
               {"Reaper", kHostUnknown},    {"", kHostUnknown},    {nullptr, kHostUnknown}};
  for (const auto& c : cases)
  {
    ProbePlugin plug;
    plug.SetHost(c.name);
    EXPECT_EQ(plug.GetHost(), c.host) << (c.name ? c.name : "null");
  }
}

TEST(IPluginBase, SavedFxpHasTheParameterFormLayout)
{
  ProbePlugin plug;
  plug.MakeDefaultPreset("A name longer than twenty-seven chars");
  plug.GetParam(1)->Set(100);
  const std::string path = TempPath("layout.fxp");
  ASSERT_TRUE(plug.SavePresetAsFXP(path.c_str()));
  const std::vector<uint8_t> bytes = ReadFile(path);
  ASSERT_EQ(bytes.size(), 56u + 4 * 3);
  const uint8_t header[] = {'C', 'c', 'n', 'K', 0,   0,   0, 0, 'F',  'x',  'C', 'k', 0, 0,
                            0,   1,   'z', 'O', 'D', '5', 0, 0, 0x27, 0x12, 0,   0,   0, 3};
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[28])), "A name longer than twenty-s");
  EXPECT_EQ(bytes[55], 0);
  // 0.5f, 1.0f, 0.3f big-endian.
  const uint8_t values[] = {0x3F, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x3E, 0x99, 0x99, 0x9A};
  EXPECT_TRUE(std::equal(std::begin(values), std::end(values), bytes.begin() + 56));
  std::remove(path.c_str());

  EXPECT_FALSE(plug.SavePresetAsFXP(""));
  EXPECT_FALSE(plug.SavePresetAsFXP(nullptr));
  EXPECT_FALSE(plug.SavePresetAsFXP("/nonexistent-dir/x.fxp"));
}

TEST(IPluginBase, LoadedFxpSetsValuesNameAndSlotAndTellsTheHost)
{
  ProbePlugin writer;
  writer.MakeDefaultPreset("Bright");
  writer.GetParam(0)->Set(2);
  writer.GetParam(1)->Set(71);
  writer.GetParam(2)->Set(12.5);
  const std::string path = TempPath("roundtrip.fxp");
  ASSERT_TRUE(writer.SavePresetAsFXP(path.c_str()));

  ProbePlugin reader;
  ASSERT_TRUE(reader.LoadPresetFromFXP(path.c_str()));
  EXPECT_EQ(reader.GetParam(0)->Value(), 2);
  EXPECT_EQ(reader.GetParam(1)->Value(), 71);
  EXPECT_NEAR(reader.GetParam(2)->Value(), 12.5, 1e-5);
  EXPECT_EQ(reader.GetPresetName(0), "Bright");
  EXPECT_TRUE(reader.GetPresetInitialized(0));
  EXPECT_EQ(reader.PresetChanges(), 1);
  EXPECT_TRUE(reader.changes.empty()) << "the caller announces";
  std::remove(path.c_str());
}

TEST(IPluginBase, RefusedFxpChangesNothing)
{
  ProbePlugin writer;
  writer.GetParam(1)->Set(90);
  const std::vector<uint8_t> good = writer.MakeFXPData();

  auto patched = [&](size_t offset, const char* bytes4)
  {
    std::vector<uint8_t> v = good;
    std::copy(bytes4, bytes4 + 4, v.begin() + static_cast<long>(offset));
    return v;
  };
  struct Case
  {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"wrong magic", patched(0, "CcnX")},
      {"chunk kind FPCh", patched(8, "FPCh")},
      {"version 2", patched(12, std::string("\0\0\0\2", 4).c_str())},
      {"foreign plug-in ID", patched(16, "abcd")},
      {"one value short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 28)},
      {"empty", {}},
  };
  for (const auto& c : cases)
  {
    ProbePlugin reader;
    const std::string path = TempPath("refused.fxp");
    WriteFile(path, c.bytes);
    EXPECT_FALSE(reader.LoadPresetFromFXP(path.c_str())) << c.what;
    EXPECT_EQ(reader.GetParam(1)->Value(), 56) << c.what;
    EXPECT_FALSE(reader.GetPresetInitialized(0)) << c.what;
    EXPECT_EQ(reader.PresetChanges(), 0) << c.what;
    std::remove(path.c_str());
  }
  ProbePlugin reader;
  EXPECT_FALSE(reader.LoadPresetFromFXP("/nonexistent-dir/none.fxp"));
  EXPECT_FALSE(reader.LoadPresetFromFXP(""));
  EXPECT_FALSE(reader.LoadPresetFromFXP(nullptr));

  // Trailing bytes and an unchecked count field are accepted as long as all values are there.
  std::vector<uint8_t> longer = patched(24, std::string("\0\0\0\1", 4).c_str());
  longer.push_back(0xFF);
  EXPECT_TRUE(reader.LoadPresetFromFXPData(longer.data(), longer.size()));
  EXPECT_EQ(reader.GetParam(1)->Value(), 90);
}
