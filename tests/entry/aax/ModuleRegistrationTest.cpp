// The built module registered through its exported entry with the recording collection, as an AAX host
// registers a plug-in.
#include "AaxModule.h"
#include "IPlugConstants.h"
#include "aax/AAX_Init.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

using vchost::AaxModule;
using vchost::AaxRecordingComponent;

namespace
{
using Property = std::pair<AAX_EProperty, AAX_CPropertyValue>;

// Packs a four-character code into a property value the way the entry stores it.
AAX_CPropertyValue Word(const char (&code)[5])
{
  return static_cast<AAX_CPropertyValue>(iplug::MakeFourCC(code));
}

// The text the host services record for each failed registration step.
constexpr const char* kCheck = "err == AAX_SUCCESS";
} // namespace

TEST(AaxModuleRegistration, OneReverbEffectWithAMonoAndAStereoConfiguration)
{
  AaxModule module(VC_AAX_MODULE);
  ASSERT_EQ(module.Register(), AAX_SUCCESS);
  const auto& collection = module.Collection();
  // A clean registration records no failed checks.
  EXPECT_TRUE(module.HostServices().Checks().empty());
  EXPECT_EQ(collection.PackageNames(), std::vector<std::string>{"VelmoraCoilwave"});
  EXPECT_EQ(collection.ManufacturerName(), "Velmora");
  EXPECT_EQ(collection.PackageVersion(), 0x00010002u);
  ASSERT_EQ(collection.Effects().size(), 1u);
  const auto& effect = collection.Effects()[0];
  EXPECT_EQ(effect.id, "com.Velmora.aax.VelmoraCoilwave");
  const auto& d = *effect.descriptor;
  EXPECT_EQ(d.Names(), std::vector<std::string>{"VelmoraCoilwave"});
  EXPECT_EQ(d.Categories(), std::vector<uint32_t>{AAX_ePlugInCategory_Reverb});
  // Creating the parameters comes before creating the GUI.
  ASSERT_EQ(d.Procedures().size(), 2u);
  EXPECT_EQ(d.Procedures()[0].id, kAAX_ProcPtrID_Create_EffectParameters);
  EXPECT_EQ(d.Procedures()[1].id, kAAX_ProcPtrID_Create_EffectGUI);

  struct Configuration
  {
    uint32_t stem;
    AAX_CPropertyValue native;
    AAX_CPropertyValue audioSuite;
  };
  // Configurations are expected in order, mono first, then stereo.
  const Configuration expected[] = {{AAX_eStemFormat_Mono, Word("IEF1"), Word("IEA1")},
                                    {AAX_eStemFormat_Stereo, Word("IEF2"), Word("IEA2")}};
  ASSERT_EQ(d.Components().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i)
  {
    SCOPED_TRACE("configuration " + std::to_string(i + 1));
    const AaxRecordingComponent& c = *d.Components()[i];
    EXPECT_EQ(c.AudioIns(), 1);
    EXPECT_EQ(c.AudioOuts(), 1);
    EXPECT_TRUE(c.AuxOutputs().empty());
    EXPECT_EQ(c.SideChainIns(), 0);
    EXPECT_TRUE(c.Meters().empty());
    // No MIDI: the host's transport is the one node.
    ASSERT_EQ(c.MidiNodes().size(), 1u);
    EXPECT_EQ(c.MidiNodes()[0].type, AAX_eMIDINodeType_Transport);
    EXPECT_EQ(c.MidiNodes()[0].name, "Transport");
    ASSERT_EQ(c.ProcessProcs().size(), 1u);
    const auto stem = static_cast<AAX_CPropertyValue>(expected[i].stem);
    // Compared as a vector, so the properties must be added in exactly this order.
    const std::vector<Property> properties = {{AAX_eProperty_ManufacturerID, Word("Nolk")},
                                              {AAX_eProperty_ProductID, 0x6F504135},
                                              {AAX_eProperty_PlugInID_Native, expected[i].native},
                                              {AAX_eProperty_PlugInID_AudioSuite, expected[i].audioSuite},
                                              {AAX_eProperty_InputStemFormat, stem},
                                              {AAX_eProperty_OutputStemFormat, stem},
                                              {AAX_eProperty_CanBypass, 1},
                                              {AAX_eProperty_LatencyContribution, 0}};
    EXPECT_EQ(c.ProcessProcs()[0].properties->Properties(), properties);
  }
}

TEST(AaxModuleRegistration, AFailingStepKeepsTheEffectOutAndIsReported)
{
  struct Failure
  {
    const char* call;
    int occurrence;
    AAX_Result code;
  };
  struct Case
  {
    const char* what;
    std::vector<Failure> failures;
    AAX_Result result;
    size_t checks; // "err == AAX_SUCCESS" reports
  };
  // FailCall makes the named call fail on its given occurrence with the given code. With the
  // category and a procedure both failing, the result is the two codes OR-ed together and three
  // checks are reported.
  const Case cases[] = {
      {"the name", {{"AddName", 1, -20101}}, -20101, 3},
      {"the category", {{"AddCategory", 1, -20102}}, -20102, 3},
      {"the first configuration has no component",
       {{"NewComponentDescriptor", 1, -1}},
       AAX_ERROR_NULL_OBJECT,
       3},
      {"the second configuration", {{"AddComponent", 2, -20104}}, -20104, 2},
      {"a property of the second configuration", {{"AddProperty", 9, -20105}}, -20105, 2},
      {"the create-GUI procedure", {{"AddProcPtr", 2, -20106}}, -20106, 1},
      {"the category and a procedure",
       {{"AddCategory", 1, -20112}, {"AddProcPtr", 1, -20128}},
       -20112 | -20128,
       3},
      {"adding the effect", {{"AddEffect", 1, -20107}}, -20107, 1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    AaxModule module(VC_AAX_MODULE);
    for (const Failure& f : c.failures)
      module.Collection().Recording().FailCall(f.call, f.occurrence, f.code);
    EXPECT_EQ(module.Register(), c.result);
    // Any failing step keeps the effect out of the collection.
    EXPECT_TRUE(module.Collection().Effects().empty());
    EXPECT_EQ(module.HostServices().Checks(), std::vector<std::string>(c.checks, kCheck));
    // The package is still named and versioned.
    EXPECT_EQ(module.Collection().ManufacturerName(), "Velmora");
    EXPECT_EQ(module.Collection().PackageVersion(), 0x00010002u);
    // With no effect registered, looking it up throws.
    EXPECT_THROW(module.FindEffect(), std::runtime_error);
  }
}

TEST(AaxModuleRegistration, NoDescriptorEndsTheRegistrationAtOnce)
{
  AaxModule module(VC_AAX_MODULE);
  module.Collection().Recording().FailCall("NewDescriptor", 1, -1);
  // A missing descriptor is reported as a null object.
  EXPECT_EQ(module.Register(), AAX_ERROR_NULL_OBJECT);
  // Only the descriptor request is recorded; no further call is made.
  EXPECT_EQ(module.Collection().Recording().Calls(),
            std::vector<std::string>{"collection.NewDescriptor() -> null"});
  EXPECT_TRUE(module.HostServices().Checks().empty());
  // Neither manufacturer nor version is set when registration stops this early.
  EXPECT_FALSE(module.Collection().ManufacturerName());
  EXPECT_FALSE(module.Collection().PackageVersion());
}

TEST(AaxModuleRegistration, TheEntryRefusesNoCollectionAndLendsTheServicesOnlyForTheCall)
{
  AaxModule module(VC_AAX_MODULE);
  // RTLD_NOLOAD only returns a handle to a library already loaded, here by the AaxModule above, so
  // this reaches the same copy.
  void* lib = dlopen(module.Binary().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  auto entry = reinterpret_cast<ACFRegisterPluginProc>(dlsym(lib, "ACFRegisterPlugin"));
  ASSERT_NE(entry, nullptr);

  vchost::AaxRecording log;
  vchost::AaxHostServices services(log);
  // A null collection is refused before any work.
  EXPECT_EQ(entry(&services, nullptr), AAX_ERROR_NULL_OBJECT);

  // A failing registration reports to the services of its own call only; without services the check goes
  // nowhere and the registration still ends with its result.
  vchost::AaxRecordingCollection failing;
  failing.Recording().FailCall("AddEffect", 0, -20107);
  // The failure adds its check to the services passed with this call.
  EXPECT_EQ(entry(&services, &failing), -20107);
  EXPECT_EQ(services.Checks().size(), 1u);
  // Without services the check is dropped, yet the same result comes back and the earlier services
  // gain nothing.
  EXPECT_EQ(entry(nullptr, &failing), -20107);
  EXPECT_EQ(services.Checks().size(), 1u);
  // Releases the reference taken by dlopen above.
  dlclose(lib);
}
