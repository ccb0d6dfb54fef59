/*
 * Checks UTF-8 to UTF-16 conversion and back. Round trips keep the text, a copy stops before a
 * surrogate pair that would not fit with its terminator, and bad bytes or lone surrogates become
 * U+FFFD.
 */
#include "vst3/Utf16.h"

#include <gtest/gtest.h>

#include <string>

using Steinberg::char16;
using Steinberg::Utf16;

TEST(Utf16, RoundTripsTextIncludingNonAscii)
{
  const std::string texts[] = {"", "Dry/Wet", "Zeit \xC3\xA4 \xE2\x82\xAC", "\xF0\x9F\x8E\xB8 pluck"};
  for (const std::string& t : texts)
  {
    char16 buf[128];
    Utf16::Copy(t, buf, 128);
    EXPECT_EQ(Utf16::ToUtf8(buf), t);
  }
}

TEST(Utf16, CutsAtTheCapacityWithoutSplittingAPair)
{
  char16 buf[4] = {1, 1, 1, 1};
  Utf16::Copy("ab\xF0\x9F\x8E\xB8", buf, 4); // the pair would need units 2 and 3 plus the NUL
  EXPECT_EQ(buf[0], u'a');
  EXPECT_EQ(buf[1], u'b');
  EXPECT_EQ(buf[2], 0);
}

TEST(Utf16, ReplacesBrokenInputInsteadOfFailing)
{
  char16 buf[16];
  Utf16::Copy("a\xFF"
              "b\xC3",
              buf, 16);
  EXPECT_EQ(Utf16::ToUtf8(buf), "a\xEF\xBF\xBD"
                                "b\xEF\xBF\xBD");
  // 0xD800 is a high surrogate with no low surrogate after it.
  const char16 lone[] = {u'x', 0xD800, u'y', 0};
  EXPECT_EQ(Utf16::ToUtf8(lone), "x\xEF\xBF\xBDy");
}
