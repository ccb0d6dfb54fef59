#pragma once

#include "aax/AAX.h"

#include <map>
#include <memory>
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

  /** One call on a host object: counts it, refuses it with AAX_ERROR_NULL_OBJECT when something it needs
   *  is missing (and no failure rule answers first), logs "<object>.<call>(<args>) -> <result>" and gives
   *  the result. */
  AAX_Result Record(const std::string& object, const char* call, const std::string& args,
                    bool complete = true);

  /** A call that makes a host object: counts it and, unless a failure rule answers, makes one more T
   *  labelled "<labelStem><n>" into made; logs "<object>.<call>() -> <label>" (or "null") and gives the
   *  object or null. */
  template <class T>
  T* Make(const std::string& object, const char* call, const std::string& labelStem,
          std::vector<std::unique_ptr<T>>& made)
  {
    if (Answer(call) != AAX_SUCCESS)
    {
      Log(object + "." + call + "() -> null");
      return nullptr;
    }
    const std::string label = labelStem + std::to_string(made.size() + 1);
    made.push_back(std::make_unique<T>(*this, label));
    Log(object + "." + call + "() -> " + label);
    return made.back().get();
  }

  /** The object among made that the host was handed back as p; null for one it did not make. */
  template <class T, class Interface>
  static const T* Find(const std::vector<std::unique_ptr<T>>& made, const Interface* p) noexcept
  {
    for (const auto& m : made)
      if (m.get() == p)
        return m.get();
    return nullptr;
  }

  void Log(std::string line) { mCalls.push_back(std::move(line)); }

  const std::vector<std::string>& Calls() const noexcept { return mCalls; }

private:
  /** Counts a call of that name and gives the answer a failure rule sets for it, or AAX_SUCCESS. */
  AAX_Result Answer(const std::string& call);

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
