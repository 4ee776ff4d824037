#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// A small owned text buffer with the operations the framework and the plug-in use.
// Not shared between threads: each caller formats into its own instance.
class WDL_String
{
public:
  WDL_String() = default;
  explicit WDL_String(const char* text) { Set(text); }

  // Copies text; a positive maxLen keeps at most that many characters. A null text clears.
  void Set(const char* text, int maxLen = 0)
  {
    mText.clear();
    Append(text, maxLen);
  }

  // Appends text; a positive maxLen appends at most that many characters.
  void Append(const char* text, int maxLen = 0)
  {
    if (!text)
      return;
    std::string::size_type n = std::char_traits<char>::length(text);
    if (maxLen > 0 && n > static_cast<std::string::size_type>(maxLen))
      n = static_cast<std::string::size_type>(maxLen);
    mText.append(text, n);
  }

  // printf-style formatting, the result cut to at most maxLen characters.
  void SetFormatted(int maxLen, const char* format, ...) __attribute__((format(printf, 3, 4)))
  {
    mText.clear();
    if (maxLen <= 0 || !format)
      return;
    mText.resize(static_cast<std::string::size_type>(maxLen) + 1);
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(mText.data(), mText.size(), format, args);
    va_end(args);
    const int kept = written < 0 ? 0 : (written > maxLen ? maxLen : written);
    mText.resize(static_cast<std::string::size_type>(kept));
  }

  const char* Get() const { return mText.c_str(); }
  int GetLength() const { return static_cast<int>(mText.size()); }

private:
  std::string mText;
};
