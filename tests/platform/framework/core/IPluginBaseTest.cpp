/*
 * Tests the plug-in base through ProbePlugin, a three-parameter plug-in that records every
 * parameter-change call in its `changes` list. It covers construction, announcing all parameters
 * on reset, making and restoring preset slots, spotting the host from its name, and saving and
 * loading FXP presets. Each save and load test writes a real file, checks the result on disk and
 * removes the file afterwards. Refused loads are shown to leave values, slots and the
 * preset-change count as they were.
 */
#include "ProbePlugin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace iplug;

namespace
{

// Builds a path in the test temp folder, prefixed with this process's id so that files from
// separate test processes do not clash.
std::string TempPath(const char* name)
{
  return testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the bytes in binary mode and replaces any earlier content, so each case starts from
// exactly these bytes.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(IPluginBase, ConstructionAnnouncesNothingAndLeavesSlotsUnused)
{
  // Two preset slots, each expected to stay uninitialised until something fills it.
  ProbePlugin plug(2);
  EXPECT_EQ(plug.NParams(), 3);
  EXPECT_TRUE(plug.changes.empty());
  EXPECT_EQ(plug.NPresets(), 2);
  EXPECT_FALSE(plug.GetPresetInitialized(0));
  // Valid indices are 0 to NParams() - 1, so 3 is one past the last parameter.
  EXPECT_EQ(plug.GetParam(3), nullptr);
  EXPECT_EQ(plug.GetParam(-1), nullptr);
  EXPECT_EQ(plug.GetHost(), kHostUnknown);
  EXPECT_EQ(plug.GetTailSize(), 0);
}

// Reset must call OnParamChange once per parameter, by index, with each value in its plain units.
TEST(IPluginBase, ParamResetAnnouncesEveryParameterInOrder)
{
  ProbePlugin plug;
  plug.GetParam(1)->Set(80);
  plug.OnParamReset(kPresetRecall);
  // Mode keeps its default of 1, Time carries the 80 just set, and Mix keeps its default of 30
  // percent.
  const std::vector<std::pair<int, double>> expected = {{0, 1}, {1, 80}, {2, 30}};
  EXPECT_EQ(plug.changes, expected);
}

// A default preset fills the first uninitialised slot among the first nPresets slots; when none is
// free it does nothing.
TEST(IPluginBase, DefaultPresetTakesFirstUnusedSlotOnly)
{
  ProbePlugin plug(3);
  plug.MakeDefaultPreset();
  EXPECT_TRUE(plug.GetPresetInitialized(0));
  EXPECT_EQ(plug.GetPresetName(0), "Empty");
  EXPECT_FALSE(plug.GetPresetInitialized(1));

  // Only the first nPresets slots are looked at.
  plug.MakeDefaultPreset("Named", 1);
  // With a limit of 1 only slot 0 is searched, and that slot is already taken, so nothing is made.
  EXPECT_FALSE(plug.GetPresetInitialized(1));
  // With a limit of 3 the search reaches slot 1, the first free one.
  plug.MakeDefaultPreset("Named", 3);
  EXPECT_EQ(plug.GetPresetName(1), "Named");

  // Fills the remaining free slot (2) with an "Empty" preset and leaves slot 1 as it is.
  plug.EnsureDefaultPreset();
  EXPECT_EQ(plug.GetPresetName(2), "Empty");
  EXPECT_EQ(plug.GetPresetName(1), "Named");

  // A slot holds the state of the moment it was made and restores it.
  plug.GetParam(1)->Set(99);
  // Slot 0 was captured while Time held its default of 56, so restoring undoes the 99.
  EXPECT_TRUE(plug.RestorePreset(0));
  EXPECT_EQ(plug.GetParam(1)->Value(), 56);
  // An index past the slots is refused with false.
  EXPECT_FALSE(plug.RestorePreset(7));
}

// Logic is found as a case-insensitive substring, so even "mylogical" counts; empty and null names
// stay unknown.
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
  // 56 header bytes plus one 4-byte float per parameter: 56 + 4 × 3 = 68.
  ASSERT_EQ(bytes.size(), 56u + 4 * 3);
  // Expected header: chunk magic, a zero size field, kind and version, the plug-in ID from
  // MakeConfig, then further fields up to the parameter count of 3.
  const uint8_t header[] = {'C', 'c', 'n', 'K', 0,   0,   0, 0, 'F',  'x',  'C', 'k', 0, 0,
                            0,   1,   'z', 'O', 'D', '5', 0, 0, 0x27, 0x12, 0,   0,   0, 3};
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));
  // The name field starts at byte 28 and keeps only the first 27 characters of the long name,
  // followed by a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[28])), "A name longer than twenty-s");
  // Byte 55 is the name field's last byte and always holds the terminator.
  EXPECT_EQ(bytes[55], 0);
  // 0.5f, 1.0f, 0.3f big-endian.
  const uint8_t values[] = {0x3F, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x3E, 0x99, 0x99, 0x9A};
  // Values are stored normalised: Mode 1 of 0..2 gives 0.5, Time 100 in 30..100 gives 1.0, and Mix
  // 30 % gives 0.3.
  EXPECT_TRUE(std::equal(std::begin(values), std::end(values), bytes.begin() + 56));
  std::remove(path.c_str());

  // An empty name, a null name and a missing folder are all refused.
  EXPECT_FALSE(plug.SavePresetAsFXP(""));
  EXPECT_FALSE(plug.SavePresetAsFXP(nullptr));
  EXPECT_FALSE(plug.SavePresetAsFXP("/nonexistent-dir/x.fxp"));
}

TEST(IPluginBase, AFailedSaveSaysWhyInPlainWords)
{
  ProbePlugin plug;
  struct Case
  {
    std::string path;
    const char* why;
  } cases[] = {{"/nonexistent-dir/x.fxp", "No such file or directory"},
               {"/dev/full", "Not a regular file"},
               {testing::TempDir(), "Is a directory"},
               {"", "No file name given"}};
  // Each failure must say why in the given string, and each case uses a fresh string.
  for (const Case& c : cases)
  {
    std::string why;
    EXPECT_FALSE(plug.SavePresetAsFXP(c.path.c_str(), &why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  const std::string path = TempPath("saved.fxp");
  std::string why = "untouched on success";
  EXPECT_TRUE(plug.SavePresetAsFXP(path.c_str(), &why));
  // On success the reason string is left alone rather than cleared.
  EXPECT_EQ(why, "untouched on success");
  std::remove(path.c_str());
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
  // Values pass through a 32-bit normalised float, so Mix comes back only near 12.5.
  EXPECT_NEAR(reader.GetParam(2)->Value(), 12.5, 1e-5);
  EXPECT_EQ(reader.GetPresetName(0), "Bright");
  EXPECT_TRUE(reader.GetPresetInitialized(0));
  // Exactly one preset change is counted for one load.
  EXPECT_EQ(reader.PresetChanges(), 1);
  // Loading sets values without calling OnParamChange; telling the plug-in about the new values is
  // left to the caller.
  EXPECT_TRUE(reader.changes.empty()) << "the caller announces";
  std::remove(path.c_str());
}

TEST(IPluginBase, RefusedFxpChangesNothing)
{
  ProbePlugin writer;
  writer.GetParam(1)->Set(90);
  const std::vector<uint8_t> good = writer.MakeFXPData();

  // Copies the good file and overwrites four bytes at the given offset, so each case differs from
  // a valid preset in one field only.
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
    const char* why;
  } cases[] = {
      {"wrong magic", patched(0, "CcnX"), "Not a preset file"},
      {"chunk kind FPCh", patched(8, "FPCh"), "A preset kind this plug-in does not read"},
      {"version 2", patched(12, std::string("\0\0\0\2", 4).c_str()),
       "A preset kind this plug-in does not read"},
      {"foreign plug-in ID", patched(16, "abcd"), "Not a preset of this plug-in"},
      {"one value short", std::vector<uint8_t>(good.begin(), good.end() - 1), "The file is cut short"},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 28), "The file is cut short"},
      {"magic only", std::vector<uint8_t>(good.begin(), good.begin() + 4), "The file is cut short"},
      {"empty", {}, "Not a preset file"},
  };
  for (const auto& c : cases)
  {
    ProbePlugin reader;
    const std::string path = TempPath("refused.fxp");
    WriteFile(path, c.bytes);
    std::string why;
    EXPECT_FALSE(reader.LoadPresetFromFXP(path.c_str(), &why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
    // Time must keep its default of 56 rather than the writer's 90, which shows a refused file
    // sets nothing.
    EXPECT_EQ(reader.GetParam(1)->Value(), 56) << c.what;
    EXPECT_FALSE(reader.GetPresetInitialized(0)) << c.what;
    // No preset change may be counted for a refused file.
    EXPECT_EQ(reader.PresetChanges(), 0) << c.what;
    std::remove(path.c_str());
  }
  // Files that cannot be read, and ones that are no regular file (a device never ends).
  const std::string folder = TempPath("folder.fxp");
  ::mkdir(folder.c_str(), 0755);
  // Paths that fail before any byte is read; folder.c_str() stays valid because folder outlives
  // the loop.
  struct Unreadable
  {
    const char* path;
    const char* why;
  } unreadable[] = {{"/nonexistent-dir/none.fxp", "No such file or directory"},
                    {folder.c_str(), "Is a directory"},
                    {"/dev/zero", "Not a regular file"},
                    {"", "No file name given"},
                    {nullptr, "No file name given"}};
  for (const Unreadable& u : unreadable)
  {
    ProbePlugin reader;
    std::string why;
    EXPECT_FALSE(reader.LoadPresetFromFXP(u.path, &why)) << (u.path ? u.path : "null");
    EXPECT_EQ(why, u.why);
    EXPECT_EQ(reader.PresetChanges(), 0);
  }
  ::rmdir(folder.c_str());
  // Fresh reader for the lenient case below.
  ProbePlugin reader;

  // Trailing bytes and an unchecked count field are accepted as long as all values are there.
  std::vector<uint8_t> longer = patched(24, std::string("\0\0\0\1", 4).c_str());
  // One stray byte after the three values.
  longer.push_back(0xFF);
  // The count field now says 1 while all three values are present, and the load still succeeds and
  // takes Time as 90.
  EXPECT_TRUE(reader.LoadPresetFromFXPData(longer.data(), longer.size()));
  EXPECT_EQ(reader.GetParam(1)->Value(), 90);
}
