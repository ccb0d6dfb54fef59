/*
 * Drives scripted failures and the call log of a recording host, and formats AAX values as text
 * for that log. Each answered call is counted by name. FailCall rules, checked in the order they
 * were added, turn one occurrence, or every occurrence, into a chosen result. Record joins that
 * answer with the call's completeness and logs one line per call.
 */
#include "AaxRecording.h"

#include "FourCharCode.h"

#include <cctype>
#include <cstdio>

namespace vchost
{
void AaxRecording::FailCall(const std::string& call, int occurrence, AAX_Result result)
{
  mFailures.push_back({call, occurrence, result});
}

AAX_Result AaxRecording::Answer(const std::string& call)
{
  // Counts start at 1 for each call name and rise even when a failure is returned. Example:
  // FailCall("X", 2, r) makes the second X call return r, while the first and third succeed. An
  // occurrence of 0 fails every X call. The first matching rule wins.
  const int n = ++mCounts[call];
  for (const Failure& f : mFailures)
    if (f.call == call && (f.occurrence == 0 || f.occurrence == n))
      return f.result;
  return AAX_SUCCESS;
}

AAX_Result AaxRecording::Record(const std::string& object, const char* call, const std::string& args,
                                bool complete)
{
  AAX_Result r = Answer(call);
  // A scripted failure takes precedence; otherwise a call marked incomplete answers with the
  // null-object error.
  if (r == AAX_SUCCESS && !complete)
    r = AAX_ERROR_NULL_OBJECT;
  Log(object + "." + call + "(" + args + ") -> " + aaxtext::Result(r));
  return r;
}

namespace aaxtext
{
std::string Hex(uint32_t value)
{
  return vchost::HexWord(value);
}

std::string TypeID(uint32_t id)
{
  return vchost::FourCharCode(id);
}

std::string StemFormat(uint32_t format)
{
  std::string name;
  if (format == AAX_eStemFormat_None)
    name = "none";
  else if (format == AAX_eStemFormat_Mono)
    name = "mono";
  else if (format == AAX_eStemFormat_Stereo)
    name = "stereo";
  else
    name = std::to_string(AAX_StemFormatChannelCount(format)) + " channels";
  return name + " (" + Hex(format) + ")";
}

std::string PropertyName(AAX_EProperty property)
{
  switch (property)
  {
  case AAX_eProperty_ManufacturerID:
    return "manufacturer ID";
  case AAX_eProperty_ProductID:
    return "product ID";
  case AAX_eProperty_PlugInID_Native:
    return "native plug-in ID";
  case AAX_eProperty_PlugInID_AudioSuite:
    return "AudioSuite plug-in ID";
  case AAX_eProperty_InputStemFormat:
    return "input stem format";
  case AAX_eProperty_OutputStemFormat:
    return "output stem format";
  case AAX_eProperty_HybridInputStemFormat:
    return "hybrid input stem format";
  case AAX_eProperty_HybridOutputStemFormat:
    return "hybrid output stem format";
  case AAX_eProperty_CanBypass:
    return "can bypass";
  case AAX_eProperty_LatencyContribution:
    return "latency";
  }
  // Properties not named above fall back to their number.
  return "property " + std::to_string(static_cast<int>(property));
}

std::string PropertyValue(AAX_EProperty property, AAX_CPropertyValue value)
{
  const auto word = static_cast<uint32_t>(value);
  switch (property)
  {
  case AAX_eProperty_ManufacturerID:
  case AAX_eProperty_ProductID:
  case AAX_eProperty_PlugInID_Native:
  case AAX_eProperty_PlugInID_AudioSuite:
    return TypeID(word);
  case AAX_eProperty_InputStemFormat:
  case AAX_eProperty_OutputStemFormat:
  case AAX_eProperty_HybridInputStemFormat:
  case AAX_eProperty_HybridOutputStemFormat:
    return StemFormat(word);
  case AAX_eProperty_CanBypass:
    return value != 0 ? "yes" : "no";
  case AAX_eProperty_LatencyContribution:
    return std::to_string(value) + " samples";
  }
  return std::to_string(value);
}

std::string MidiNodeType(AAX_EMIDINodeType type)
{
  switch (type)
  {
  case AAX_eMIDINodeType_LocalInput:
    return "MIDI input";
  case AAX_eMIDINodeType_LocalOutput:
    return "MIDI output";
  case AAX_eMIDINodeType_Global:
    return "global MIDI";
  case AAX_eMIDINodeType_Transport:
    return "transport";
  }
  return "node type " + std::to_string(static_cast<int>(type));
}

std::string Result(AAX_Result result)
{
  // Success prints as 0 and the null-object error adds its name; every other result prints as its
  // plain number.
  if (result == AAX_SUCCESS)
    return "0";
  if (result == AAX_ERROR_NULL_OBJECT)
    return "-20004 (null object)";
  return std::to_string(result);
}

std::string Quoted(const char* text)
{
  // A null pointer prints as null without quotes, so it reads differently from an empty string,
  // which prints as two quotes.
  if (!text)
    return "null";
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}
} // namespace aaxtext
} // namespace vchost
