#pragma once

#include <charconv>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vchost
{
/** A command line the user got wrong: the host program prints it with the usage. */
struct UsageError : std::runtime_error
{
  using std::runtime_error::runtime_error;
};

/** A whole number or decimal of the option's value; a UsageError otherwise. */
template <class T>
T Number(const std::string& option, const std::string& text)
{
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    throw UsageError("option " + option + " needs a number, got \"" + text + "\"");
  return v;
}

/** Options with a value, flags, and the rest as positional arguments. */
struct Options
{
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> flags;

  Options(const std::vector<std::string>& args, size_t from, std::initializer_list<const char*> withValue,
          std::initializer_list<const char*> flagNames)
  {
    for (size_t i = from; i < args.size(); ++i)
    {
      const std::string& a = args[i];
      bool matched = false;
      for (const char* name : withValue)
        if (a == name)
        {
          if (i + 1 >= args.size())
            throw UsageError("option " + a + " needs a value");
          values.emplace_back(a, args[++i]);
          matched = true;
        }
      for (const char* name : flagNames)
        if (a == name)
        {
          flags.push_back(a);
          matched = true;
        }
      if (!matched && a.size() > 1 && a[0] == '-' && a.find('=') == std::string::npos)
        throw UsageError("unknown option " + a);
      if (!matched)
        positional.push_back(a);
    }
  }

  const std::string* Value(const char* name) const
  {
    const std::string* found = nullptr;
    for (const auto& [k, v] : values)
      if (k == name)
        found = &v;
    return found;
  }
  /** The option's whole number, or fallback when it is not given; a UsageError with `range` (such as
   *  "sample rate must be 1000 to 768000 Hz") outside min..max. */
  int Int(const char* name, int fallback, int min, int max, const char* range) const
  {
    const std::string* text = Value(name);
    const int v = text ? Number<int>(name, *text) : fallback;
    if (v < min || v > max)
      throw UsageError(range);
    return v;
  }
  /** The built-in signal's options shared by the commands that render: -r, -c and -b. */
  int Rate() const { return Int("-r", 48000, 1000, 768000, "sample rate must be 1000 to 768000 Hz"); }
  int Channels() const { return Int("-c", 2, 1, 2, "channels must be 1 or 2"); }
  int Block() const { return Int("-b", 512, 1, 1 << 20, "block size must be 1 to 1048576"); }
  bool Flag(const char* name) const
  {
    for (const auto& f : flags)
      if (f == name)
        return true;
    return false;
  }
};
} // namespace vchost
