// The dispatcher, parameter and program calls of an open instance, including calls a careless host makes.
#include "RawVst2Host.h"
#include "plugin/VelmoraCoilwave.h"
#include "vst2/CanDo.h"
#include "vst2/ERect.h"
#include "vst2/VstParameterProperties.h"
#include "vst2/VstPatchChunkInfo.h"
#include "vst2/VstPinProperties.h"
#include "vst2/VstSpeakerArrangement.h"

#include <climits>
#include <cmath>
#include <cstdlib>

using namespace vst2test;

namespace
{
// Each test gets a freshly loaded module and one instance of it, and e is that instance's effect
// record; members initialize in declaration order, so module must come before plugin and plugin
// before e.
class Vst2Dispatcher : public ::testing::Test
{
protected:
  Module module;
  Instance plugin{module};
  AEffect* e = plugin.Get();

  // Reads every parameter from 0 to numParams - 1, so a test can compare the whole parameter state
  // before and after a run of calls with one equality.
  std::vector<float> Values() const
  {
    std::vector<float> v;
    for (int i = 0; i < e->numParams; ++i)
      v.push_back(e->getParameter(e, i));
    return v;
  }
};

// Only the type and channel count are set; every speaker entry stays zeroed from the value
// initialization.
VstSpeakerArrangement Arrangement(VstInt32 type, VstInt32 channels)
{
  VstSpeakerArrangement a{};
  a.type = type;
  a.numChannels = channels;
  return a;
}
} // namespace

// QueryText runs the opcode into a buffer and reports through withinLimit whether anything landed
// past limit bytes; for example, "Resonance" under an 8-byte limit must come back as "Resonan",
// seven characters and the terminator.
TEST_F(Vst2Dispatcher, TextsStayWithinTheSizeOfTheirOpcode)
{
  struct Case
  {
    VstInt32 opcode;
    VstInt32 index;
    size_t limit;
    const char* text;
  };
  // The instance is fresh, so each display text is the parameter's value as constructed, and the
  // springs label is empty rather than missing.
  const Case cases[] = {
      {effGetEffectName, 0, 32, "VelmoraCoilwave"},
      {effGetVendorString, 0, 64, "Velmora"},
      {effGetProductString, 0, 64, "VelmoraCoilwave"},
      {effGetProgramName, 0, 24, "Empty"},
      {effGetProgramNameIndexed, 0, 24, "Empty"},
      // Names keep their first seven characters; the full name is in the parameter's properties.
      {effGetParamName, kSpringsNumber, 8, "Springs"},
      {effGetParamName, kTime, 8, "Time"},
      {effGetParamName, kResonance, 8, "Resonan"},
      {effGetParamName, kBrightness, 8, "Brightn"},
      {effGetParamName, kDryWet, 8, "Dry/Wet"},
      {effGetParamLabel, kSpringsNumber, 8, ""},
      {effGetParamLabel, kTime, 8, "ms"},
      {effGetParamLabel, kBrightness, 8, "Hz"},
      {effGetParamLabel, kDecay, 8, "%"},
      {effGetParamDisplay, kSpringsNumber, 8, "Two"},
      {effGetParamDisplay, kTime, 8, "56"},
      {effGetParamDisplay, kBrightness, 8, "4000"},
      {effGetParamDisplay, kDryWet, 8, "30"},
  };
  for (const Case& c : cases)
  {
    // All cases share one assertion site, so the trace tags a failure with its opcode and index.
    SCOPED_TRACE(std::to_string(c.opcode) + "/" + std::to_string(c.index));
    const GuardedText g = QueryText(e, c.opcode, c.index, c.limit);
    EXPECT_TRUE(g.withinLimit);
    EXPECT_EQ(g.text, c.text);
  }
}

// Precision values 0 and 1 are taken and 2 is refused; bypass returns 0, which agrees with the -1
// the effect answers to the bypass capability below.
TEST_F(Vst2Dispatcher, NumbersAndCapabilities)
{
  struct Case
  {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    VstIntPtr expected;
  };
  const Case cases[] = {
      {effGetVstVersion, 0, 0, 2400},
      {effGetVendorVersion, 0, 0, 10002},
      {effGetPlugCategory, 0, 0, 1},
      {effGetProgram, 0, 0, 0},
      // The reverb rings on: the host must not stop when the input does.
      {effGetTailSize, 0, 0, 16777215},
      {effCanBeAutomated, kSpringsNumber, 0, 1},
      {effCanBeAutomated, kDryWet, 0, 1},
      {effSetProcessPrecision, 0, 0, 1},
      {effSetProcessPrecision, 0, 1, 1},
      {effSetProcessPrecision, 0, 2, 0},
      {effGetNumMidiInputChannels, 0, 0, 0},
      {effGetNumMidiOutputChannels, 0, 0, 0},
      {effSetBypass, 0, 1, 0},
      {effIdentify, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dispatch(e, c.opcode, c.index, c.value), c.expected) << c.opcode << "/" << c.index;

  // Listed capabilities are refused with -1, while strings outside the list, the empty one
  // included, get 0, the don't-know answer, not -1.
  struct CanDo
  {
    const char* capability;
    VstIntPtr answer;
  };
  const CanDo canDos[] = {
      {VstCanDo::kReceiveVstEvents, -1},
      {VstCanDo::kReceiveVstMidiEvent, -1},
      {VstCanDo::kSendVstEvents, -1},
      {VstCanDo::kSendVstMidiEvent, -1},
      {VstCanDo::kReceiveVstTimeInfo, -1},
      {VstCanDo::kOffline, -1},
      {VstCanDo::kMidiProgramNames, -1},
      {VstCanDo::kBypass, -1},
      {"hasCockosExtensions", 0},
      {"", 0},
      {"Bypass", 0},
  };
  for (const CanDo& c : canDos)
  {
    // The dispatcher's ptr is a non-const void*, so each capability is copied into a mutable
    // string first.
    std::string text = c.capability;
    EXPECT_EQ(Dispatch(e, effCanDo, 0, 0, text.data()), c.answer) << c.capability;
  }
}

// Time is moved off its default before the snapshot, so a call that reset parameters would show in
// the final comparison.
TEST_F(Vst2Dispatcher, UnknownOpcodesBadIndicesAndNullPointersGetZeroAndChangeNothing)
{
  e->setParameter(e, kTime, 0.75f);
  const std::vector<float> before = Values();
  struct Case
  {
    VstInt32 opcode;
    VstInt32 index;
  };
  const Case badIndices[] = {
      {effGetParamName, -1},          {effGetParamName, 7},          {effGetParamLabel, INT_MAX},
      {effGetParamDisplay, 7},        {effCanBeAutomated, -1},       {effCanBeAutomated, 7},
      {effString2Parameter, 7},       {effGetProgramNameIndexed, 1}, {effGetProgramNameIndexed, -1},
      {effGetParameterProperties, 7}, {effGetInputProperties, 2},    {effGetOutputProperties, -1}};
  for (const Case& c : badIndices)
  {
    // With a limit of 0, any byte written counts as past the limit, so a refused index must leave
    // the buffer untouched; 7 is one past the seven parameters, 1 past the single program, and 2
    // past the two pins.
    const GuardedText g = QueryText(e, c.opcode, c.index, 0);
    EXPECT_EQ(g.result, 0) << c.opcode << "/" << c.index;
    EXPECT_TRUE(g.withinLimit) << "wrote into the buffer: " << c.opcode << "/" << c.index;
  }
  // Opcodes that take a pointer, given none.
  for (VstInt32 opcode : {effSetProgramName,
                          effGetProgramName,
                          effGetParamLabel,
                          effGetParamDisplay,
                          effGetParamName,
                          effEditGetRect,
                          effEditOpen,
                          effGetChunk,
                          effSetChunk,
                          effProcessEvents,
                          effString2Parameter,
                          effGetProgramNameIndexed,
                          effGetInputProperties,
                          effGetOutputProperties,
                          effSetSpeakerArrangement,
                          effGetEffectName,
                          effGetVendorString,
                          effGetProductString,
                          effCanDo,
                          effGetParameterProperties,
                          effGetSpeakerArrangement,
                          effBeginLoadBank,
                          effBeginLoadProgram})
    EXPECT_EQ(Dispatch(e, opcode, 0, 0, nullptr), 0) << opcode;
  // Opcodes this effect does not answer, and numbers no opcode has.
  for (VstInt32 opcode : std::initializer_list<VstInt32>{
           effGetChunk, effSetChunk, effGetVu, effEditDraw, effGetMidiProgramName, effVendorSpecific,
           effShellGetNextPlugin, effEditKeyDown, effEditKeyUp, 80, 1000, -1, INT_MAX})
  {
    // The address of a null pointer is passed, so an unanswered opcode must both return 0 and
    // store nothing there.
    void* ptr = nullptr;
    EXPECT_EQ(Dispatch(e, opcode, 0, 0, &ptr), 0) << opcode;
    EXPECT_EQ(ptr, nullptr) << opcode;
  }
  // Parameter calls out of range, and values that are no values.
  e->setParameter(e, -1, 0.5f);
  e->setParameter(e, 7, 0.5f);
  // Because Values() still equals the snapshot at the end, NaN and infinity are discarded rather
  // than clamped, unlike the finite out-of-range values in the next test.
  e->setParameter(e, kResonance, std::nanf(""));
  e->setParameter(e, kDecay, INFINITY);
  // Reads at indices outside 0 to 6 give 0.
  EXPECT_EQ(e->getParameter(e, -1), 0.f);
  EXPECT_EQ(e->getParameter(e, 7), 0.f);
  // A sample rate or block size that is no rate or size.
  Dispatch(e, effSetSampleRate, 0, 0, nullptr, -48000.f);
  Dispatch(e, effSetSampleRate, 0, 0, nullptr, std::nanf(""));
  Dispatch(e, effSetBlockSize, 0, 0);
  Dispatch(e, effSetBlockSize, 0, -512);

  EXPECT_EQ(Values(), before);
  EXPECT_EQ(QueryText(e, effGetProgramName, 0, 24).text, "Empty");
  EXPECT_EQ(Dispatch(e, effGetTailSize), 16777215);
}

// Finite values out of range are clamped: 2 reads back as 1 and -3 as 0.
TEST_F(Vst2Dispatcher, ValuesOutsideZeroToOneAreHeldToIt)
{
  e->setParameter(e, kTime, 2.f);
  EXPECT_EQ(e->getParameter(e, kTime), 1.f);
  e->setParameter(e, kTime, -3.f);
  EXPECT_EQ(e->getParameter(e, kTime), 0.f);
}

// Text is read in the parameter's units and then normalized: Time spans 30 to 100, so "80" gives
// (80 - 30) / 70 = 50/70, and "65 ms" with its unit gives 35/70. "Three" is the top of the springs
// range 0 to 2, so it gives 1. Text that does not parse returns 0, and the value stays as it was,
// so the -1 is never compared.
TEST_F(Vst2Dispatcher, TextsBecomeValuesInTheParametersOwnTerms)
{
  struct Case
  {
    int param;
    const char* text;
    VstIntPtr result;
    float normalized;
  };
  const Case cases[] = {
      {kTime, "80", 1, 50.f / 70.f}, {kTime, "65 ms", 1, 35.f / 70.f}, {kSpringsNumber, "Three", 1, 1.f},
      {kDryWet, "45", 1, 0.45f},     {kBrightness, "bright", 0, -1.f}, {kDecay, "", 0, -1.f},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    const float before = e->getParameter(e, c.param);
    std::string text = c.text;
    EXPECT_EQ(Dispatch(e, effString2Parameter, c.param, 0, text.data()), c.result);
    EXPECT_FLOAT_EQ(e->getParameter(e, c.param), c.result ? c.normalized : before);
  }
}

// The 43-character name comes back as its first 23 characters plus the terminator in 24 bytes, and
// the indexed query for program 0 returns the same stored name.
TEST_F(Vst2Dispatcher, TheProgramNameIsKeptToTheInterfacesLength)
{
  std::string name = "A program name far longer than twenty-four";
  Dispatch(e, effSetProgramName, 0, 0, name.data());
  const GuardedText g = QueryText(e, effGetProgramName, 0, 24);
  EXPECT_TRUE(g.withinLimit);
  EXPECT_EQ(g.text, name.substr(0, 23));
  EXPECT_EQ(QueryText(e, effGetProgramNameIndexed, 0, 24).text, name.substr(0, 23));
}

// Integer parameters report min and max in their own units; Dry/Wet has only a display index, and
// its min and max read 0.
TEST_F(Vst2Dispatcher, ParameterPropertiesGiveFullNamesAndWholeSteps)
{
  struct Case
  {
    int param;
    const char* label;
    VstInt32 flags;
    VstInt32 min;
    VstInt32 max;
  };
  constexpr VstInt32 kInts =
      kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep | kVstParameterSupportsDisplayIndex;
  const Case cases[] = {
      {kSpringsNumber, "Springs Number", kInts, 0, 2},
      {kTime, "Time", kInts, 30, 100},
      {kBrightness, "Brightness", kInts, 3000, 6000},
      {kDryWet, "Dry/Wet", kVstParameterSupportsDisplayIndex, 0, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.label);
    VstParameterProperties p;
    // The 0x5A fill makes any field the dispatcher leaves unwritten nonzero, so the zero min and
    // max of Dry/Wet show the effect clears fields it does not use, and shortLabel must hold a
    // terminator inside its array.
    std::memset(&p, 0x5A, sizeof p);
    ASSERT_EQ(Dispatch(e, effGetParameterProperties, c.param, 0, &p), 1);
    EXPECT_STREQ(p.label, c.label);
    EXPECT_NE(std::memchr(p.shortLabel, 0, sizeof p.shortLabel), nullptr);
    EXPECT_EQ(p.flags, c.flags);
    EXPECT_EQ(p.minInteger, c.min);
    EXPECT_EQ(p.maxInteger, c.max);
    EXPECT_EQ(p.displayIndex, c.param);
  }
}

// The get opcode writes two pointers, the input arrangement through value and the output through
// ptr; the default is stereo on both sides.
TEST_F(Vst2Dispatcher, SpeakerArrangementsOfOneOrTwoChannelsAreTakenOthersRefused)
{
  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  ASSERT_EQ(Dispatch(e, effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
  EXPECT_EQ(in->numChannels, 2);
  EXPECT_EQ(out->type, kSpeakerArrStereo);

  auto mono = Arrangement(kSpeakerArrMono, 1);
  auto stereo = Arrangement(kSpeakerArrStereo, 2);
  auto three = Arrangement(kSpeakerArrUserDefined, 3);
  struct Case
  {
    VstSpeakerArrangement* in;
    VstSpeakerArrangement* out;
    VstIntPtr accepted;
    VstInt32 channelsAfter;
  };
  // A set is accepted only with both sides present and equal at one or two channels; mono into
  // stereo, three channels, or a null side are refused and keep the previous arrangement, which is
  // why channelsAfter stays 1 until stereo is set again.
  const Case cases[] = {
      {&mono, &mono, 1, 1},   {&mono, &stereo, 0, 1},   {&three, &three, 0, 1},
      {nullptr, &mono, 0, 1}, {&stereo, nullptr, 0, 1}, {&stereo, &stereo, 1, 2},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(Dispatch(e, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(c.in), c.out), c.accepted);
    ASSERT_EQ(Dispatch(e, effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
    EXPECT_EQ(in->numChannels, c.channelsAfter);
    EXPECT_EQ(out->numChannels, c.channelsAfter);
  }

  // Asked once stereo is restored, input pin 1 is the right channel, active, with a stereo
  // arrangement type.
  VstPinProperties pin;
  std::memset(&pin, 0x5A, sizeof pin);
  ASSERT_EQ(Dispatch(e, effGetInputProperties, 1, 0, &pin), 1);
  EXPECT_STREQ(pin.label, "Input R");
  EXPECT_EQ(pin.arrangementType, kSpeakerArrStereo);
  EXPECT_TRUE(pin.flags & kVstPinIsActive);
}

// DISPLAY is copied before unsetenv, which may invalidate the pointer getenv returned, and it is
// restored only if it was set before.
TEST_F(Vst2Dispatcher, TheEditorRectangleIsAnsweredWithoutADisplay)
{
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  ERect* rect = nullptr;
  EXPECT_EQ(Dispatch(e, effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 600);
  EXPECT_EQ(rect->right, 800);
  // No display: the editor cannot open; idle and close calls meanwhile do nothing.
  EXPECT_EQ(Dispatch(e, effEditOpen, 0, 0, reinterpret_cast<void*>(0x400001)), 0);
  EXPECT_EQ(Dispatch(e, effEditIdle), 0);
  EXPECT_EQ(Dispatch(e, effEditClose), 0);
  if (display)
    setenv("DISPLAY", saved.c_str(), 1);
}

// The patch info carries version, plug-in ID, plug-in version and element count; an ID equal to
// the record's uniqueID gets 0, while another ID is refused with -1 for both a program and a bank.
TEST_F(Vst2Dispatcher, OnlyProgramFilesOfThisPlugInAreWelcome)
{
  VstPatchChunkInfo ours{1, 0x6F504135, 10002, 7, {}};
  VstPatchChunkInfo foreign{1, 0x41424344, 1, 7, {}};
  EXPECT_EQ(Dispatch(e, effBeginLoadProgram, 0, 0, &ours), 0);
  EXPECT_EQ(Dispatch(e, effBeginLoadProgram, 0, 0, &foreign), -1);
  EXPECT_EQ(Dispatch(e, effBeginLoadBank, 0, 0, &foreign), -1);
}
