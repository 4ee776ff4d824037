// Base of the VST3 binary interface on Linux x86-64 with g++: fixed-size types, result
// codes, interface identifiers and FUnknown.
//
// Every interface in these headers is a class with pure virtual methods only: no data, no
// virtual destructor, methods in the exact slot order of the binary contract. The names are
// ours; only slot order, parameter and return types matter to a caller on the other side.
#pragma once

#include <cstdint>
#include <cstring>

// Marks the three functions a module exports (GetPluginFactory, ModuleEntry, ModuleExit).
#define SMTG_EXPORT_SYMBOL __attribute__((visibility("default")))

namespace Steinberg {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using TSize = int64;

using tresult = int32;
using TBool = uint8;

using char8 = char;
using char16 = char16_t;
using TChar = char16;
using CString = const char8*;
using FIDString = const char8*;

// 16 raw identifier bytes; as a parameter it decays to a pointer to them.
using TUID = char[16];

// Result codes as Linux uses them: small integers, and "yes" (kResultTrue) is 0.
enum : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = 0,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6,
};

// An identifier's 16 bytes as a constant. Converts to the `const char*` that every id
// parameter of the interfaces takes.
struct Uid {
  char bytes[16];

  constexpr operator const char*() const { return bytes; }
};

// Builds an identifier from its four declared 32-bit words. On Linux each word is stored most
// significant byte first, so the 32 hex digits of the bytes are the four words concatenated.
// This is the only place that decides the byte order.
constexpr Uid MakeUid(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
  const uint32 words[4] = {l1, l2, l3, l4};
  Uid uid{};
  for (int word = 0; word < 4; ++word) {
    for (int byte = 0; byte < 4; ++byte) {
      uid.bytes[word * 4 + byte] = static_cast<char>((words[word] >> (24 - 8 * byte)) & 0xFF);
    }
  }
  return uid;
}

// Compares two identifiers over all 16 bytes.
inline bool UidEqual(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::memcmp(a, b, sizeof(TUID)) == 0;
}

class FUnknown {
public:
  // kResultOk with an addRef'd pointer in *obj, or kNoInterface with *obj set to null.
  virtual tresult queryInterface(const TUID iid, void** obj) = 0;
  // Both return the new reference count; release deletes the object when it reaches 0.
  virtual uint32 addRef() = 0;
  virtual uint32 release() = 0;

  static const Uid iid;
};
inline constexpr Uid FUnknown::iid = MakeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

static_assert(sizeof(Uid) == 16);
static_assert(sizeof(TBool) == 1 && sizeof(char16) == 2 && sizeof(tresult) == 4);

}  // namespace Steinberg
