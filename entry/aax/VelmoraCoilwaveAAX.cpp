/*
 * Registers the effect with the host. DescribeEffect fills a new descriptor with names, category,
 * one setup per parsed channel configuration and the two factory procedures, then adds it to the
 * collection. MakePlug builds each instance under a process-wide re-entrant lock.
 */
#include "VelmoraCoilwaveAAX.h"

#include "aax/AAX_CHostServices.h"
#include "aax/AAX_ICollection.h"
#include "aax/AAX_IEffectDescriptor.h"
#include "aax/AAX_Init.h"
#include "plugin/VelmoraCoilwave.h"

#include <iterator>
#include <string>
#include <vector>

using iplug::AAX_CIPlugParameters;
using iplug::AAX_SIPlugSetupInfo;
using iplug::IOConfig;
using iplug::MakeFourCC;

namespace vcaax
{
namespace
{
// Per configuration, in the order of the channel-I/O text.
constexpr AAX_CTypeID kNativeIDs[] = {static_cast<AAX_CTypeID>(MakeFourCC("IEF1")),
                                      static_cast<AAX_CTypeID>(MakeFourCC("IEF2"))};
constexpr AAX_CTypeID kAudioSuiteIDs[] = {static_cast<AAX_CTypeID>(MakeFourCC("IEA1")),
                                          static_cast<AAX_CTypeID>(MakeFourCC("IEA2"))};
constexpr AAX_CTypeID kManufacturerID = static_cast<AAX_CTypeID>(MakeFourCC("Nolk"));
// The plug-in's unique ID (the word its other formats use).
constexpr AAX_CTypeID kProductID = 0x6F504135;
} // namespace

// Counts 11 to 15, above 16, and zero or negative all give AAX_eStemFormat_None.
uint32_t StemFormatForChannels(int channels) noexcept
{
  switch (channels)
  {
  case 1:
    return AAX_eStemFormat_Mono;
  case 2:
    return AAX_eStemFormat_Stereo;
  case 3:
    return AAX_eStemFormat_3Channels;
  case 4:
    return AAX_eStemFormat_4Channels;
  case 5:
    return AAX_eStemFormat_5Channels;
  case 6:
    return AAX_eStemFormat_6Channels;
  case 7:
    return AAX_eStemFormat_7Channels;
  case 8:
    return AAX_eStemFormat_8Channels;
  case 9:
    return AAX_eStemFormat_9Channels;
  case 10:
    return AAX_eStemFormat_10Channels;
  case 16:
    return AAX_eStemFormat_16Channels;
  default:
    return AAX_eStemFormat_None;
  }
}

void DescribeStemsAndMidi(const IOConfig& config, AAX_CTypeID nativeID, AAX_CTypeID audioSuiteID,
                          AAX_SIPlugSetupInfo& setup)
{
  setup.mInputStemFormat = StemFormatForChannels(config.NChansOnBus(iplug::kInput, 0));
  setup.mOutputStemFormat = StemFormatForChannels(config.NChansOnBus(iplug::kOutput, 0));
  // Every output bus after the first counts as an auxiliary stem, so a single bus gives zero.
  setup.mNumAuxOutputStems = config.NBuses(iplug::kOutput) - 1;
  setup.mManufacturerID = kManufacturerID;
  setup.mProductID = kProductID;
  setup.mPluginID = nativeID;
  setup.mAudioSuiteID = audioSuiteID;
  setup.mCanBypass = true;
  setup.mNeedsInputMIDI = false;
  setup.mInputMIDINodeName = kMidiNodeName;
  // Input MIDI listens on the first channel only, while the output mask covers all sixteen.
  setup.mInputMIDIChannelMask = 0x0001;
  setup.mNeedsOutputMIDI = false;
  setup.mOutputMIDINodeName = kMidiNodeName;
  setup.mOutputMIDIChannelMask = 0xFFFF;
  setup.mNeedsTransport = true;
  setup.mLatency = 0;
}

AAX_Result DescribeEffect(AAX_ICollection* collection, const char* namesText)
{
  // A null collection, or one that gives no descriptor, ends here with the null-object error.
  AAX_IEffectDescriptor* descriptor = collection != nullptr ? collection->NewDescriptor() : nullptr;
  if (descriptor == nullptr)
    return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AAX_SUCCESS;
  // Names up to each '\n'; an empty one ends the list.
  for (const char* p = namesText; p != nullptr && *p != '\0' && *p != '\n';)
  {
    const char* end = p;
    while (*end != '\0' && *end != '\n')
      ++end;
    const std::string name(p, end);
    // Results are ORed, so any failure leaves err nonzero while later steps still run. The
    // package-name call's result is not checked.
    err |= descriptor->AddName(name.c_str());
    collection->AddPackageName(name.c_str());
    p = *end == '\n' ? end + 1 : end;
  }
  err |= descriptor->AddCategory(AAX_ePlugInCategory_Reverb);

  std::vector<IOConfig> configs;
  iplug::ParseChannelIOStr(kChannelIOText, configs);
  // "1-1 2-2" parses to two configurations, each paired by index with its native and AudioSuite
  // IDs. Configurations beyond the ID arrays' length are ignored.
  for (size_t i = 0; i < configs.size() && i < std::size(kNativeIDs); ++i)
  {
    AAX_SIPlugSetupInfo setup;
    DescribeStemsAndMidi(configs[i], kNativeIDs[i], kAudioSuiteIDs[i], setup);
    err |= AAX_CIPlugParameters::StaticDescribe(descriptor, setup);
    AAX_ASSERT(err == AAX_SUCCESS);
  }

  err |= descriptor->AddProcPtr(reinterpret_cast<void*>(&AAX_CIPlugParameters::Create_EffectParameters),
                                kAAX_ProcPtrID_Create_EffectParameters);
  err |= descriptor->AddProcPtr(reinterpret_cast<void*>(&AAX_CIPlugParameters::Create_EffectGUI),
                                kAAX_ProcPtrID_Create_EffectGUI);

  // The effect is added only when every earlier step succeeded. The manufacturer name and package
  // version below are set either way.
  if (err == AAX_SUCCESS)
    err = collection->AddEffect(kEffectID, descriptor);
  AAX_ASSERT(err == AAX_SUCCESS);

  collection->SetManufacturerName(kManufacturerName);
  collection->SetPackageVersion(kPackageVersion);
  return err;
}

std::recursive_mutex& InstanceCreationLock()
{
  static std::recursive_mutex lock; // made once, thread-safely; destroyed at process exit
  return lock;
}
} // namespace vcaax

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
  return vcaax::DescribeEffect(collection, vcaax::kNamesText);
}

iplug::IPlugAAX* iplug::MakePlug(const InstanceInfo& info)
{
  // A failed construction frees its memory and releases the lock on its way out.
  std::lock_guard lock(vcaax::InstanceCreationLock());
  // The lock is held for the whole construction, so instances are never built at the same time.
  return new VelmoraCoilwave(info);
}
