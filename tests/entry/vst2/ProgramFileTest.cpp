// Program files (.fxp): what a VST2 host saves from the module's parameters is what the plug-in's own preset
// code reads, and the other way round.
#include "FxpProgram.h"
#include "Vst2Module.h"
#include "Vst2Plugin.h"
#include "plugin/VelmoraCoilwave.h"
#include "vst2/AEffectOpcodes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
class Vst2ProgramFile : public ::testing::Test
{
protected:
  vchost::Vst2Module module{VC_VST2_MODULE};
  vchost::Vst2Plugin host{module};
  /** The plug-in class on the test base: its own fxp reader and writer. */
  VelmoraCoilwave own{iplug::InstanceInfo{}};

  void Set(iplug::IPluginBase& p, const std::vector<double>& normalized)
  {
    for (size_t i = 0; i < normalized.size(); ++i)
      p.GetParam(static_cast<int>(i))->SetNormalized(normalized[i]);
  }
};

const std::vector<double> kValues = {1.0, 50.0 / 70.0, 0.4, 0.5, 0.25, 0.75, 0.6};
} // namespace

TEST_F(Vst2ProgramFile, TheHostsFileIsReadByThePlugInsOwnPresetCode)
{
  for (size_t i = 0; i < kValues.size(); ++i)
    host.SetParam(static_cast<std::uint32_t>(i), kValues[i]);
  const std::vector<char> file = host.SaveState();

  const vchost::FxpProgram program = vchost::FxpProgram::Parse(file);
  EXPECT_EQ(program.fxID, 0x6F504135);
  EXPECT_EQ(program.fxVersion, 10002);
  EXPECT_EQ(program.name, "Empty");
  EXPECT_FALSE(program.isChunk);
  ASSERT_EQ(file.size(), 56u + 4u * 7u);

  ASSERT_TRUE(own.LoadPresetFromFXPData(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_FLOAT_EQ(static_cast<float>(own.GetParam(i)->GetNormalized()), host.Normalized(i)) << i;
}

TEST_F(Vst2ProgramFile, ThePlugInsOwnFileLoadsIntoTheModuleThroughTheHost)
{
  Set(own, kValues);
  own.SetPresetName(0, "Long Hall");
  const std::vector<uint8_t> bytes = own.MakeFXPData();
  ASSERT_EQ(host.LoadState({bytes.begin(), bytes.end()}), 0);
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_FLOAT_EQ(host.Normalized(i), static_cast<float>(kValues[static_cast<size_t>(i)])) << i;
  EXPECT_EQ(host.Text(effGetProgramName), "Long Hall");
  EXPECT_EQ(host.ValueText(kTime, host.Normalized(kTime)), "80");
  // Saving again gives the same values and name.
  const vchost::FxpProgram again = vchost::FxpProgram::Parse(host.SaveState());
  EXPECT_EQ(again.name, "Long Hall");
  for (size_t i = 0; i < kValues.size(); ++i)
    EXPECT_FLOAT_EQ(again.values[i], static_cast<float>(kValues[i]));
}

TEST_F(Vst2ProgramFile, FilesOfOtherPlugInsOrCutShortChangeNothing)
{
  Set(own, kValues);
  const std::vector<uint8_t> good = own.MakeFXPData();
  const float before = host.Normalized(kTime);

  std::vector<char> foreign(good.begin(), good.end());
  foreign[16] = 'A'; // another plug-in's ID
  std::vector<char> shortened(good.begin(), good.end() - 5);
  std::vector<char> notProgram(good.begin(), good.end());
  notProgram[8] = 'X';
  for (const auto* bytes : {&foreign, &shortened, &notProgram})
    EXPECT_THROW(host.LoadState(*bytes), std::runtime_error);

  // More values than the plug-in has: refused by the host.
  vchost::FxpProgram tooMany = vchost::FxpProgram::Parse({good.begin(), good.end()});
  tooMany.values.resize(9, 0.5f);
  EXPECT_NE(host.LoadState(tooMany.Bytes()), 0);

  EXPECT_EQ(host.Normalized(kTime), before);
  EXPECT_EQ(host.Text(effGetProgramName), "Empty");
}
