// The describe operation and the procedures, recorded by the host program's recording collection.
#include "aax/AAX_CIPlugParameters.h"
#include "AaxRecordingCollection.h"
#include "TestPlugin.h"
#include "aax/AAX_IEffectGUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using iplug::AAX_CIPlugParameters;
using iplug::AAX_SIPlugSetupInfo;
using vchost::AaxRecordingCollection;
using vchost::AaxRecordingComponent;
using vchost::AaxRecordingDescriptor;

namespace
{
using Property = std::pair<AAX_EProperty, AAX_CPropertyValue>;
using Node = std::tuple<AAX_EMIDINodeType, std::string, uint32_t>;

// Runs StaticDescribe once, on a descriptor from a fresh recording collection, and keeps its
// result. The descriptor is only used while this struct lives.
struct Described
{
  AaxRecordingCollection collection;
  AaxRecordingDescriptor* descriptor = nullptr;
  AAX_Result result = AAX_SUCCESS;

  explicit Described(const AAX_SIPlugSetupInfo& setup)
  {
    // NewDescriptor hands back the host interface; the cast gives access to the recording's
    // components.
    descriptor = static_cast<AaxRecordingDescriptor*>(collection.NewDescriptor());
    result = AAX_CIPlugParameters::StaticDescribe(descriptor, setup);
  }
};

// Flattens each recorded MIDI node to a tuple, so the nodes can be compared with the expected list
// in order.
std::vector<Node> Nodes(const AaxRecordingComponent& c)
{
  std::vector<Node> nodes;
  for (const auto& n : c.MidiNodes())
    nodes.emplace_back(n.type, n.name, n.channelMask);
  return nodes;
}

// Order matters, since the whole list is compared. Extra properties go in at index 6, between the
// output stem format and CanBypass.
std::vector<Property> DefaultProperties()
{
  return {{AAX_eProperty_ManufacturerID, 0},
          {AAX_eProperty_ProductID, 0},
          {AAX_eProperty_PlugInID_Native, 0},
          {AAX_eProperty_PlugInID_AudioSuite, 0},
          {AAX_eProperty_InputStemFormat, static_cast<AAX_CPropertyValue>(AAX_eStemFormat_None)},
          {AAX_eProperty_OutputStemFormat, static_cast<AAX_CPropertyValue>(AAX_eStemFormat_None)},
          {AAX_eProperty_CanBypass, 0},
          {AAX_eProperty_LatencyContribution, 0}};
}
} // namespace

TEST(AAX_CIPlugParameters, TheDefaultRecordDescribesStemsAndPropertiesOnly)
{
  // A default setup record asks for no optional features.
  Described d{AAX_SIPlugSetupInfo{}};
  EXPECT_EQ(d.result, AAX_SUCCESS);
  ASSERT_EQ(d.descriptor->Components().size(), 1u);
  const AaxRecordingComponent& c = *d.descriptor->Components()[0];
  EXPECT_EQ(c.AudioIns(), 1);
  EXPECT_EQ(c.AudioOuts(), 1);
  EXPECT_TRUE(c.AuxOutputs().empty());
  EXPECT_EQ(c.SideChainIns(), 0);
  EXPECT_TRUE(c.MidiNodes().empty());
  EXPECT_TRUE(c.Meters().empty());
  ASSERT_EQ(c.ProcessProcs().size(), 1u);
  // The single procedure is the static render entry, with exactly the default properties.
  EXPECT_EQ(c.ProcessProcs()[0].proc, &AAX_CIPlugParameters::StaticRenderAudio);
  EXPECT_EQ(c.ProcessProcs()[0].properties->Properties(), DefaultProperties());
}

TEST(AAX_CIPlugParameters, EachWantedFeatureAddsItsPartToTheConfiguration)
{
  // Two meter IDs; only how many are recorded is checked.
  static const AAX_CTypeID kMeters[] = {0x4D747231, 0x4D747232};
  struct Case
  {
    const char* what;
    std::function<void(AAX_SIPlugSetupInfo&)> set;
    // The defaults let each case list only the parts that its setup adds.
    std::vector<Node> nodes = {};
    size_t meters = 0;
    int sideChains = 0;
    size_t auxOutputs = 0;
    std::vector<Property> extraProperties = {};
  };
  const Case cases[] = {
      {"transport",
       [](auto& s) { s.mNeedsTransport = true; },
       {{AAX_eMIDINodeType_Transport, "Transport", 0xFFFF}}},
      // A name and mask without the wish add no node.
      {"MIDI named but not wanted",
       [](auto& s)
       {
         s.mInputMIDINodeName = "In";
         s.mInputMIDIChannelMask = 1;
         s.mOutputMIDINodeName = "Out";
         s.mOutputMIDIChannelMask = 0xFFFF;
       },
       {}},
      {"MIDI in",
       [](auto& s)
       {
         s.mNeedsInputMIDI = true;
         s.mInputMIDINodeName = "In";
         s.mInputMIDIChannelMask = 1;
       },
       {{AAX_eMIDINodeType_LocalInput, "In", 1}}},
      {"MIDI out",
       [](auto& s)
       {
         s.mNeedsOutputMIDI = true;
         s.mOutputMIDINodeName = "Out";
         s.mOutputMIDIChannelMask = 0xFFFF;
       },
       {{AAX_eMIDINodeType_LocalOutput, "Out", 0xFFFF}}},
      {"global MIDI",
       [](auto& s)
       {
         s.mNeedsGlobalMIDI = true;
         s.mGlobalMIDINodeName = "All";
         s.mGlobalMIDIEventMask = 3;
       },
       {{AAX_eMIDINodeType_Global, "All", 3}}},
      {"two more MIDI inputs",
       [](auto& s)
       {
         // Two additional input nodes give two LocalInput nodes with the input name and mask, even
         // without mNeedsInputMIDI.
         s.mNumAdditionalInputMIDINodes = 2;
         s.mInputMIDINodeName = "In";
         s.mInputMIDIChannelMask = 1;
       },
       {{AAX_eMIDINodeType_LocalInput, "In", 1}, {AAX_eMIDINodeType_LocalInput, "In", 1}}},
      {"meters",
       [](auto& s)
       {
         s.mNumMeters = 2;
         s.mMeterIDs = kMeters;
       },
       {},
       2},
      {"side chain", [](auto& s) { s.mNeedsSideChainInput = true; }, {}, 0, 1},
      {"aux outputs", [](auto& s) { s.mNumAuxOutputStems = 2; }, {}, 0, 0, 2},
      {"hybrid stems",
       [](auto& s)
       {
         // The hybrid stem formats are recorded only as properties, here two entries that bring
         // the list to ten.
         s.mHybridInputStemFormat = AAX_eStemFormat_Mono;
         s.mHybridOutputStemFormat = AAX_eStemFormat_Stereo;
       },
       {},
       0,
       0,
       0,
       {{AAX_eProperty_HybridInputStemFormat, static_cast<AAX_CPropertyValue>(AAX_eStemFormat_Mono)},
        {AAX_eProperty_HybridOutputStemFormat, static_cast<AAX_CPropertyValue>(AAX_eStemFormat_Stereo)}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    AAX_SIPlugSetupInfo setup;
    c.set(setup);
    Described d{setup};
    EXPECT_EQ(d.result, AAX_SUCCESS);
    ASSERT_EQ(d.descriptor->Components().size(), 1u);
    const AaxRecordingComponent& comp = *d.descriptor->Components()[0];
    EXPECT_EQ(Nodes(comp), c.nodes);
    EXPECT_EQ(comp.Meters().size(), c.meters);
    EXPECT_EQ(comp.SideChainIns(), c.sideChains);
    EXPECT_EQ(comp.AuxOutputs().size(), c.auxOutputs);
    std::vector<Property> properties = DefaultProperties();
    // The extras land before CanBypass, matching where the describe step records them.
    properties.insert(properties.begin() + 6, c.extraProperties.begin(), c.extraProperties.end());
    EXPECT_EQ(comp.ProcessProcs().at(0).properties->Properties(), properties);
  }
}

TEST(AAX_CIPlugParameters, FailuresAreJoinedAndTheDescriptionGoesOn)
{
  {
    SCOPED_TRACE("no descriptor");
    // With no descriptor the call returns at once.
    EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(nullptr, {}), AAX_ERROR_NULL_OBJECT);
  }
  {
    SCOPED_TRACE("no component: nothing else is asked");
    AaxRecordingCollection collection;
    // The first NewComponentDescriptor call returns the given error.
    collection.Recording().FailCall("NewComponentDescriptor", 1, AAX_ERROR_NULL_OBJECT);
    auto* descriptor = collection.NewDescriptor();
    EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(descriptor, {}), AAX_ERROR_NULL_OBJECT);
    // Exactly two calls are recorded, so nothing more is asked once the component is missing. The
    // last call is printed if the count differs.
    EXPECT_EQ(collection.Recording().Calls().size(), 2u) << collection.Recording().Calls().back();
  }
  {
    SCOPED_TRACE("a node and the procedure fail: both results, and the component is still added");
    AAX_SIPlugSetupInfo setup;
    setup.mNeedsTransport = true;
    AaxRecordingCollection collection;
    collection.Recording().FailCall("AddMIDINode", 1, -0x10);
    collection.Recording().FailCall("AddProcessProc", 1, -0x100);
    auto* descriptor = static_cast<AaxRecordingDescriptor*>(collection.NewDescriptor());
    // Each failing step's result is combined with a bitwise OR, and the description continues past
    // it, so the component is still added.
    EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(descriptor, setup), -0x10 | -0x100);
    EXPECT_EQ(descriptor->Components().size(), 1u);
  }
  {
    SCOPED_TRACE("no property map");
    AaxRecordingCollection collection;
    collection.Recording().FailCall("NewPropertyMap", 1, AAX_ERROR_NULL_OBJECT);
    auto* descriptor = static_cast<AaxRecordingDescriptor*>(collection.NewDescriptor());
    EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(descriptor, {}), AAX_ERROR_NULL_OBJECT);
    // Without a property map, no component is added.
    EXPECT_TRUE(descriptor->Components().empty());
  }
}

TEST(AAX_CIPlugParameters, TheProceduresMakeTheInstanceAndItsEditor)
{
  std::unique_ptr<AAX_IEffectParameters> effect(AAX_CIPlugParameters::Create_EffectParameters());
  // The effect made by the procedure is the test plug-in.
  ASSERT_NE(dynamic_cast<TestPlugin*>(effect.get()), nullptr);

  std::unique_ptr<AAX_IEffectGUI> gui(AAX_CIPlugParameters::Create_EffectGUI());
  ASSERT_NE(gui, nullptr);
  float w = -1.f, h = -1.f;
  // Before Initialize binds an effect, asking for the view size is refused.
  EXPECT_EQ(gui->GetViewSize(&w, &h), AAX_ERROR_NULL_OBJECT); // not bound yet
  // Binding to no effect is refused as well.
  EXPECT_EQ(gui->Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  ASSERT_EQ(gui->Initialize(effect.get()), AAX_SUCCESS);
  ASSERT_EQ(gui->GetViewSize(&w, &h), AAX_SUCCESS);
  // After binding, the size is read from the bound instance.
  EXPECT_EQ(w, 320.f);
  EXPECT_EQ(h, 240.f);
  // A null output pointer is refused even once the editor is bound.
  EXPECT_EQ(gui->GetViewSize(nullptr, &h), AAX_ERROR_NULL_OBJECT);

  // A construction that fails reaches the host as no instance.
  SetMakePlugFails(true);
  // With construction set to fail, the procedure returns null instead of a broken instance.
  EXPECT_EQ(AAX_CIPlugParameters::Create_EffectParameters(), nullptr);
  SetMakePlugFails(false);
}
