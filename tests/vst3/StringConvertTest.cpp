/*
 * Table-driven checks of both string converters, where each case gives an input, a limit and the
 * expected text: plain and multi-byte text, surrogate pairs, cutting at the limit, and malformed
 * input that is expected to become U+FFFD.
 */
#include "sdk/StringConvert.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;

namespace {

TEST(StringConvert, Utf8ToUtf16) {
  struct Case {
    const char* name;
    std::string input;
    int capacity;
    std::u16string expected;
  };
  // Capacity counts the terminator: a capacity of 4 keeps "abc", and a pair that would need units
  // 3 and 4 is dropped whole rather than split.
  const Case cases[] = {
      {"ascii", "Freq", 128, u"Freq"},
      {"two-byte", "caf\xC3\xA9", 128, u"caf\u00E9"},
      {"three-byte", "\xE2\x82\xAC" "5", 128, u"\u20AC5"},
      {"surrogate pair", "\xF0\x9F\x98\x80", 128, u"\U0001F600"},
      {"cut to capacity", "abcdef", 4, u"abc"},
      {"pair that does not fit is dropped whole", "ab\xF0\x9F\x98\x80", 4, u"ab"},
      {"stray continuation byte", "a\x80" "b", 128, u"a\uFFFDb"},
      {"truncated sequence", "a\xE2\x82", 128, u"a\uFFFD\uFFFD"},
      {"overlong encoding", "\xC0\xAF" "b", 128, u"\uFFFDb"},
      {"encoded surrogate", "\xED\xA0\x80", 128, u"\uFFFD"},
      {"empty", "", 128, u""},
  };
  for (const Case& entry : cases) {
    // The buffer always has 128 units, but only entry.capacity is passed in; reading it as a
    // string relies on a terminator being written within that capacity.
    char16 buffer[128];
    const int32 written = ConvertUtf8ToUtf16(entry.input, buffer, entry.capacity);
    EXPECT_EQ(std::u16string(buffer), entry.expected) << entry.name;
    // The returned count is expected to exclude the terminator.
    EXPECT_EQ(written, static_cast<int32>(entry.expected.size())) << entry.name;
  }
}

TEST(StringConvert, Utf16ToUtf8) {
  struct Case {
    const char* name;
    std::u16string input;
    int32 maxUnits;
    std::string expected;
  };
  // maxUnits limits the units read, so a pair cut after its high half leaves a lone surrogate,
  // which is written as U+FFFD.
  const Case cases[] = {
      {"ascii", u"Dry", 128, "Dry"},
      {"bmp", u"\u00E9\u20AC", 128, "\xC3\xA9\xE2\x82\xAC"},
      {"surrogate pair", u"\U0001F600", 128, "\xF0\x9F\x98\x80"},
      {"lone high surrogate", std::u16string(1, u'\xD800') + u"x", 128, "\xEF\xBF\xBDx"},
      {"lone low surrogate", std::u16string(1, u'\xDC00'), 128, "\xEF\xBF\xBD"},
      {"stops at maxUnits", u"abcdef", 3, "abc"},
      {"pair cut by maxUnits", u"a\U0001F600", 2, "a\xEF\xBF\xBD"},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(ConvertUtf16ToUtf8(entry.input.c_str(), entry.maxUnits), entry.expected)
        << entry.name;
  }
  // A null input is expected to give an empty string rather than fail.
  EXPECT_EQ(ConvertUtf16ToUtf8(nullptr, 10), "");
}

}  // namespace
