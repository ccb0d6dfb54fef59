/*
 * Wraps std::string so that no call throws. A null input counts as empty text, and a failed
 * allocation leaves the text empty.
 */
#include "WDL_String.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>

void WDL_String::Set(const char* text) noexcept
{
  try
  {
    mText.assign(text ? text : "");
  }
  catch (...)
  {
    mText.clear();
  }
}

void WDL_String::Append(const char* text) noexcept
{
  try
  {
    mText.append(text ? text : "");
  }
  catch (...)
  {
    mText.clear();
  }
}

void WDL_String::SetFormatted(int maxLength, const char* format, ...) noexcept
{
  mText.clear();
  if (format == nullptr || maxLength <= 0)
    return;
  try
  {
    // The buffer holds maxLength characters plus the terminator, so longer output is cut:
    // maxLength 4 with "%d" and 12345 gives "1234".
    std::vector<char> buffer(static_cast<size_t>(maxLength) + 1);
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    mText.assign(buffer.data());
  }
  catch (...)
  {
    mText.clear();
  }
}
