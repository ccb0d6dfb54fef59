#pragma once

#include <string>

/** Growable text used by the framework's display and file-prompt calls. Get() never returns null; when
 *  growing fails the text is left empty. */
class WDL_String
{
public:
  WDL_String() = default;
  explicit WDL_String(const char* text) { Set(text); }

  void Set(const char* text) noexcept;
  void Append(const char* text) noexcept;
  void SetFormatted(int maxLength, const char* format, ...) noexcept
#if defined(__GNUC__)
      __attribute__((format(printf, 3, 4)))
#endif
      ;
  const char* Get() const noexcept
  {
    return mText.c_str();
  }
  int GetLength() const noexcept
  {
    return static_cast<int>(mText.size());
  }
  void Clear() noexcept
  {
    mText.clear();
  }

private:
  std::string mText;
};
