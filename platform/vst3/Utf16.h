/*
 * Converts between UTF-8 and NUL-terminated UTF-16. Copy decodes code points with Decode and
 * writes each as one unit or a surrogate pair into a fixed buffer. ToUtf8 joins surrogate pairs
 * back into code points and emits bytes through Encode. Malformed input becomes U+FFFD in either
 * direction.
 */
#pragma once

#include "VstTypes.h"

#include <string>
#include <string_view>

namespace Steinberg
{
/** Conversions between UTF-8 text and the interface's NUL-terminated UTF-16 strings. */
class Utf16
{
public:
  /** Writes text into dst (capacity units including the NUL), cut at a whole code point. */
  static void Copy(std::string_view text, char16* dst, int capacity) noexcept
  {
    if (capacity <= 0)
      return;
    int n = 0;
    size_t i = 0;
    while (i < text.size())
    {
      char32_t cp = Decode(text, i);
      int need = cp >= 0x10000 ? 2 : 1;
      // A pair is written only if both units fit while one slot stays free for the NUL. For
      // example, capacity 4 holds at most 3 units, so a pair needing units 3 and 4 is dropped and
      // the text ends there.
      if (n + need > capacity - 1)
        break;
      if (need == 2)
      {
        // Example: U+1F600 minus 0x10000 is 0xF600, giving a high unit of 0xD800+0x3D = 0xD83D and
        // a low unit of 0xDC00+0x200 = 0xDE00.
        cp -= 0x10000;
        dst[n++] = static_cast<char16>(0xD800 + (cp >> 10));
        dst[n++] = static_cast<char16>(0xDC00 + (cp & 0x3FF));
      }
      else
        dst[n++] = static_cast<char16>(cp);
    }
    dst[n] = 0;
  }

  /** Reads at most maxUnits units (or up to the NUL) back into UTF-8. */
  static std::string ToUtf8(const char16* src, int maxUnits = 128)
  {
    std::string out;
    if (!src)
      return out;
    for (int i = 0; i < maxUnits && src[i] != 0; ++i)
    {
      char32_t cp = src[i];
      // A high surrogate is joined only with a low surrogate that follows within maxUnits; any
      // other surrogate unit falls through to U+FFFD.
      if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < maxUnits && src[i + 1] >= 0xDC00 && src[i + 1] < 0xE000)
      {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i + 1] - 0xDC00);
        ++i;
      }
      else if (cp >= 0xD800 && cp < 0xE000)
        cp = 0xFFFD;
      Encode(cp, out);
    }
    return out;
  }

private:
  // Invalid bytes become U+FFFD, one per byte.
  static char32_t Decode(std::string_view s, size_t& i) noexcept
  {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte sets the length: 110xxxxx means 2, 1110xxxx means 3 and 11110xxx means 4. A
    // continuation byte or any other lead gives 0.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size())
    {
      ++i;
      return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits: 0x7F>>2 = 0x1F for two bytes, 0x0F for three
    // and 0x07 for four.
    char32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k)
    {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80)
      {
        // Only the lead byte is consumed, so the offending byte is read again as the next lead.
        ++i;
        return 0xFFFD;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    // Values above U+10FFFF, and surrogate code points encoded in the bytes, are replaced as well.
    return cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000) ? 0xFFFD : cp;
  }

  static void Encode(char32_t cp, std::string& out)
  {
    if (cp < 0x80)
      out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
};
} // namespace Steinberg
