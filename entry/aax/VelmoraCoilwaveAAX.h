#pragma once

// The AAX entry: the effect's description for the host's registration, and the instance factory.
#include "IOConfig.h"
#include "aax/AAX_SIPlugSetupInfo.h"

#include <mutex>

class AAX_ICollection;

namespace vcaax
{
/** The effect's names as one text, separated by '\n'. */
inline constexpr const char* kNamesText = "VelmoraCoilwave";
inline constexpr const char* kChannelIOText = "1-1 2-2";
inline constexpr const char* kEffectID = "com.Velmora.aax.VelmoraCoilwave";
inline constexpr const char* kManufacturerName = "Velmora";
inline constexpr const char* kMidiNodeName = "VelmoraCoilwave Midi";
inline constexpr uint32_t kPackageVersion = 0x00010002;

/** GetEffectDescriptions with another names text: each name up to the next '\n' (an empty one ends the
 *  list) goes to the descriptor as a name and to the collection as a package name. Registration thread. */
AAX_Result DescribeEffect(AAX_ICollection* collection, const char* namesText);

/** Stem formats of the first input and output bus (counts without a format give AAX_eStemFormat_None),
 *  IDs, bypass, MIDI, transport and latency of one configuration. */
void DescribeStemsAndMidi(const iplug::IOConfig& config, AAX_CTypeID nativeID, AAX_CTypeID audioSuiteID,
                          iplug::AAX_SIPlugSetupInfo& setup);

/** The stem format of a channel count. */
uint32_t StemFormatForChannels(int channels) noexcept;

/** The process-wide lock under which instances are made (re-entrant), made on first use. */
std::recursive_mutex& InstanceCreationLock();
} // namespace vcaax
