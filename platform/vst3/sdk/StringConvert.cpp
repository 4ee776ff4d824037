/*
 * Converts text one code point at a time. DecodeUtf8 turns a UTF-8 sequence into a code point,
 * which ConvertUtf8ToUtf16 writes as one unit or a surrogate pair. ConvertUtf16ToUtf8 rebuilds
 * code points from units and pairs, and AppendUtf8 encodes each as one to four bytes. Malformed
 * input on either side becomes U+FFFD instead of stopping the conversion.
 */
#include "sdk/StringConvert.h"

namespace Steinberg {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at `pos` and advances past it; malformed input yields U+FFFD and
// consumes one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  // The caller's loop guarantees pos < text.size().
  const auto lead = static_cast<unsigned char>(text[pos]);
  ++pos;
  if (lead < 0x80) {
    return lead;
  }
  int length = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  // The lead byte's high bits give the continuation count: C3 A9 has lead 0xC3, so one
  // continuation and code 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  if ((lead & 0xE0) == 0xC0) {
    length = 1;
    code = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2;
    code = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3;
    code = lead & 0x07;
    minimum = 0x10000;
  } else {
    return kReplacement;
  }
  // For a cut-off sequence only the lead byte is consumed, and the following bytes are decoded on
  // their own.
  if (pos + length > text.size()) {
    return kReplacement;
  }
  for (int i = 0; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    // pos still points just past the lead, so this non-continuation byte is read again as the next
    // lead.
    if ((next & 0xC0) != 0x80) {
      return kReplacement;
    }
    code = (code << 6) | (next & 0x3F);
  }
  pos += length;
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // These values consume their whole sequence: overlong C0 80 decodes to 0, below the minimum
  // 0x80, and gives U+FFFD for both bytes.
  if (code < minimum || code > 0x10FFFF || surrogate) {
    return kReplacement;
  }
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

int32 ConvertUtf8ToUtf16(std::string_view source, char16* dest, int32 destCapacity) {
  if (dest == nullptr || destCapacity <= 0) {
    return 0;
  }
  int32 written = 0;
  size_t pos = 0;
  // A NUL byte ends the text even inside the view.
  while (pos < source.size() && source[pos] != '\0') {
    const char32_t code = DecodeUtf8(source, pos);
    const int32 units = code >= 0x10000 ? 2 : 1;
    // One unit is kept for the terminator: with capacity 3 and text "a", "é", U+1F600, two units
    // fit and the pair is dropped whole.
    if (written + units > destCapacity - 1) {
      break;
    }
    if (units == 2) {
      // U+1F600 gives offset 0xF600, so 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      const char32_t offset = code - 0x10000;
      dest[written++] = static_cast<char16>(0xD800 + (offset >> 10));
      dest[written++] = static_cast<char16>(0xDC00 + (offset & 0x3FF));
    } else {
      dest[written++] = static_cast<char16>(code);
    }
  }
  // The capacity check at the top guarantees room for this terminator.
  dest[written] = 0;
  return written;
}

std::string ConvertUtf16ToUtf8(const char16* source, int32 maxUnits) {
  std::string out;
  if (source == nullptr) {
    return out;
  }
  for (int32 i = 0; i < maxUnits && source[i] != 0; ++i) {
    const char16 unit = source[i];
    // A pair is taken only when its low half lies within maxUnits.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < maxUnits && source[i + 1] >= 0xDC00 &&
        source[i + 1] <= 0xDFFF) {
      const char32_t code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (source[i + 1] - 0xDC00);
      AppendUtf8(out, code);
      // Skips the low half already used.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A lone surrogate of either half becomes one U+FFFD.
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace Steinberg
