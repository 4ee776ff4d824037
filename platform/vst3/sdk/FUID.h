// A class or interface identifier as a value: built from four 32-bit words, read back word by
// word, printed as 32 upper-case hex digits of the bytes in memory order.
#pragma once

#include <string>

#include "pluginterfaces/funknown.h"

namespace Steinberg {

class FUID {
public:
  // All sixteen bytes zero (not a valid id).
  FUID();
  // Each word stored most significant byte first.
  FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4);
  // Copies sixteen raw id bytes, e.g. `FUID(Vst::IComponent::iid)`.
  explicit FUID(const TUID uid);

  // The four words as they were declared.
  uint32 getLong1() const;
  uint32 getLong2() const;
  uint32 getLong3() const;
  uint32 getLong4() const;

  // The sixteen bytes in memory order, as id parameters take them.
  const TUID& toTUID() const { return mData; }
  void toTUID(TUID result) const;

  // 32 upper-case hex digits plus the terminator into a buffer of at least 33 bytes.
  void toString(char8* string) const;
  std::string toString() const;

  bool operator==(const FUID& other) const;

private:
  uint32 GetWord(int index) const;

  TUID mData;
};

}  // namespace Steinberg
