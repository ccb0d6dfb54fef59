#pragma once

#include "aax/AAX.h"

#include <map>
#include <string>
#include <vector>

namespace vchost
{
/** What a recording AAX host saw: every call a module made on the host's objects, one line each, in order,
 *  and the failures the host was told to answer with. Shared by the collection and everything made from
 *  it. Registration thread. */
class AaxRecording
{
public:
  /** The n-th call of that name (1-based; 0 = every one) answers result; a call that makes an object then
   *  gives null. Names are the operations' own ("AddComponent", "NewDescriptor"). */
  void FailCall(const std::string& call, int occurrence, AAX_Result result);

  /** Counts a call of that name and gives the answer a failure rule sets for it, or AAX_SUCCESS. */
  AAX_Result Answer(const std::string& call);
  void Log(std::string line) { mCalls.push_back(std::move(line)); }

  const std::vector<std::string>& Calls() const noexcept { return mCalls; }

private:
  struct Failure
  {
    std::string call;
    int occurrence;
    AAX_Result result;
  };
  std::vector<Failure> mFailures;
  std::map<std::string, int> mCounts;
  std::vector<std::string> mCalls;
};

/** Texts of the log and the host program. */
namespace aaxtext
{
/** "'Nolk' (0x4E6F6C6B)", or the hex word alone when its bytes are not printable. */
std::string TypeID(uint32_t id);
std::string Hex(uint32_t value);
/** "mono (0x00000001)", "stereo (0x00010002)", "none (0xFF9C0000)", "4 channels (0x000E0004)". */
std::string StemFormat(uint32_t format);
std::string PropertyName(AAX_EProperty property);
/** The value as the property means it: an ID, a stem format, yes/no or a number. */
std::string PropertyValue(AAX_EProperty property, AAX_CPropertyValue value);
std::string MidiNodeType(AAX_EMIDINodeType type);
std::string Result(AAX_Result result);
std::string Quoted(const char* text);
} // namespace aaxtext
} // namespace vchost
