#pragma once

#include <string_view>
#include <vector>

/** Reads the parameter values out of a state text without building a document of it: a document's
 *  destructor allocates, and out of memory there would end the host. Any thread but the audio thread. */
class StateTextReader
{
public:
  /** One value the text gives one of the named parameters. */
  struct Value
  {
    int paramIdx;
    double value;
  };

  /** The values for the parameters named in `names` (index = position), in the order the text gives them.
   *  Empty when the text is no state of ours: not JSON, the wrong shape, an element naming one of ours
   *  without a number, or no element naming any of ours. Throws std::bad_alloc when memory runs out. */
  static std::vector<Value> Read(std::string_view text, const std::vector<std::string_view>& names);
};
