#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vchost
{
/** "0x6F504135". */
inline std::string HexWord(std::uint32_t value)
{
  char buf[16];
  std::snprintf(buf, sizeof(buf), "0x%08X", value);
  return buf;
}

/** A four-character code as its characters and its number, "'oPA5' (0x6F504135)"; the number alone when
 *  a byte does not print. */
inline std::string FourCharCode(std::uint32_t code)
{
  std::string chars;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const auto c = static_cast<unsigned char>((code >> shift) & 0xFF);
    if (!std::isprint(c))
      return HexWord(code);
    chars += static_cast<char>(c);
  }
  return "'" + chars + "' (" + HexWord(code) + ")";
}
} // namespace vchost
