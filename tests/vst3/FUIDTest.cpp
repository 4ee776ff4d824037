/*
 * Checks how FUID keeps its four 32-bit words: read back whole, written as 16 bytes with each
 * word's most significant byte first, printed as 32 upper-case hex digits, and compared word by
 * word.
 */
#include "sdk/FUID.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;

namespace {

// A four-character code as one word, its first character the most significant byte.
constexpr uint32 FourCC(const char (&code)[5]) {
  // The first character lands in the top byte: "ABCD" gives 0x41424344.
  return (uint32(uint8(code[0])) << 24) | (uint32(uint8(code[1])) << 16) |
         (uint32(uint8(code[2])) << 8) | uint32(uint8(code[3]));
}

TEST(FUID, WordsRoundTripThroughTheBytes) {
  // The cases include an all-ones word, a word with only the top bit set and a high bit in the
  // last byte, so any sign extension or byte swap in the conversion would show.
  const uint32 words[][4] = {
      {0xF2AEE70D, 0x00DE4F4E, 0x57716E6F, 0x7A4B6665},
      {0, 0, 0, 1},
      {0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 0x00000080},
  };
  for (const auto& w : words) {
    const FUID id(w[0], w[1], w[2], w[3]);
    EXPECT_EQ(id.getLong1(), w[0]);
    EXPECT_EQ(id.getLong2(), w[1]);
    EXPECT_EQ(id.getLong3(), w[2]);
    EXPECT_EQ(id.getLong4(), w[3]);
    // Rebuilding the id from its bytes must compare equal to the original.
    EXPECT_EQ(FUID(id.toTUID()), id);
  }
}

TEST(FUID, BytesAreEachWordMostSignificantFirst) {
  // Four-character codes read as words keep their characters in order.
  const FUID id(0xF2AEE70D, 0x00DE4F4E, FourCC("Wqno"), FourCC("zKfe"));
  const unsigned char expected[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                      'W',  'q',  'n',  'o',  'z',  'K',  'f',  'e'};
  EXPECT_EQ(std::memcmp(id.toTUID(), expected, 16), 0);
  TUID copy;
  id.toTUID(copy);
  EXPECT_EQ(std::memcmp(copy, expected, 16), 0);
}

TEST(FUID, PrintsThirtyTwoUpperCaseHexDigitsInMemoryOrder) {
  const FUID id(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
  EXPECT_EQ(id.toString(), "E831FF31F2D54301928EBBEE25697802");
  char8 text[33];
  // Fills the buffer with 'x' so that EXPECT_STREQ can only pass if toString wrote the terminator
  // itself.
  std::memset(text, 'x', sizeof(text));
  id.toString(text);
  EXPECT_STREQ(text, "E831FF31F2D54301928EBBEE25697802");
}

TEST(FUID, IdsDifferingInOneWordDiffer) {
  // Both ids hold the same single set bit, in different words, so equality must compare the words
  // by position.
  EXPECT_FALSE(FUID(0, 0, 0, 1) == FUID(0, 0, 1, 0));
}

}  // namespace
