// UTF-8 <-> UTF-16 for the interface's fixed text fields (String128, PClassInfoW).
#pragma once

#include <string>
#include <string_view>

#include "pluginterfaces/funknown.h"

namespace Steinberg {

// Writes `source` as null-terminated UTF-16 into `dest` of `destCapacity` units (terminator
// included). A long text is cut before the character that would not fit, never inside a
// surrogate pair; malformed UTF-8 becomes U+FFFD. Returns the units written, terminator
// excluded.
int32 ConvertUtf8ToUtf16(std::string_view source, char16* dest, int32 destCapacity);

// Reads UTF-16 up to its terminator or `maxUnits` units, whichever comes first; unpaired
// surrogates become U+FFFD.
std::string ConvertUtf16ToUtf8(const char16* source, int32 maxUnits);

}  // namespace Steinberg
