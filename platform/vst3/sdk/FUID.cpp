/*
 * Holds the id as sixteen raw bytes; the constructors fill them from zeros, from MakeUid's bytes
 * or from a copied TUID, and every reader works on those bytes directly.
 */
#include "sdk/FUID.h"

#include <cstring>

namespace Steinberg {

FUID::FUID() { std::memset(mData, 0, sizeof(mData)); }

FUID::FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
  const Uid uid = MakeUid(l1, l2, l3, l4);
  std::memcpy(mData, uid.bytes, sizeof(mData));
}

FUID::FUID(const TUID uid) { std::memcpy(mData, uid, sizeof(mData)); }

uint32 FUID::GetWord(int index) const {
  uint32 word = 0;
  for (int byte = 0; byte < 4; ++byte) {
    // Reads the four bytes most significant first: bytes 12 34 56 78 at index*4 give 0x12345678.
    word = (word << 8) | static_cast<unsigned char>(mData[index * 4 + byte]);
  }
  return word;
}

uint32 FUID::getLong1() const { return GetWord(0); }
uint32 FUID::getLong2() const { return GetWord(1); }
uint32 FUID::getLong3() const { return GetWord(2); }
uint32 FUID::getLong4() const { return GetWord(3); }

void FUID::toTUID(TUID result) const { std::memcpy(result, mData, sizeof(mData)); }

void FUID::toString(char8* string) const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    const auto byte = static_cast<unsigned char>(mData[i]);
    // Two digits per byte, high nibble first: 0xA5 gives "A5", and the terminator at 32 is why the
    // buffer needs 33 bytes.
    string[2 * i] = kDigits[byte >> 4];
    string[2 * i + 1] = kDigits[byte & 0x0F];
  }
  string[32] = '\0';
}

std::string FUID::toString() const {
  char8 text[33];
  toString(text);
  return text;
}

bool FUID::operator==(const FUID& other) const {
  return std::memcmp(mData, other.mData, sizeof(mData)) == 0;
}

}  // namespace Steinberg
