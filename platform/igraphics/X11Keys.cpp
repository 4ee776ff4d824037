#include "X11Keys.h"

#include <string>

namespace iplug::igraphics
{

namespace
{

struct EditingKey
{
  uint32_t keysym;
  int vk;
};

// The keys a value entry edits and moves with, on the main block and on the keypad.
constexpr EditingKey kEditingKeys[] = {
  {0xff08, kVK_BACK},   {0xffff, kVK_DELETE}, {0xff9f, kVK_DELETE}, {0xff0d, kVK_RETURN},
  {0xff8d, kVK_RETURN}, {0xff1b, kVK_ESCAPE}, {0xff51, kVK_LEFT},   {0xff96, kVK_LEFT},
  {0xff53, kVK_RIGHT},  {0xff98, kVK_RIGHT},  {0xff52, kVK_UP},     {0xff97, kVK_UP},
  {0xff54, kVK_DOWN},   {0xff99, kVK_DOWN},   {0xff50, kVK_HOME},   {0xff95, kVK_HOME},
  {0xff57, kVK_END},    {0xff9c, kVK_END},
};

// Keypad keys that type: the digits, the decimal point, the signs, the separator.
char KeypadCharacter(uint32_t keysym)
{
  if (keysym >= 0xffb0 && keysym <= 0xffb9)
    return static_cast<char>('0' + (keysym - 0xffb0));
  switch (keysym)
  {
    case 0xffae: return '.';
    case 0xffad: return '-';
    case 0xffab: return '+';
    case 0xffac: return ',';
    case 0xffaa: return '*';
    case 0xffaf: return '/';
    case 0xff80: return ' ';
    default: return 0;
  }
}

// The Unicode code point a keysym types; 0 for none. Latin-1 keysyms are their own code
// points; keysyms 0x01000000 + U name any other.
uint32_t CodePoint(uint32_t keysym)
{
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
    return keysym;
  if (keysym >= 0x01000100 && keysym <= 0x0110ffff)
    return keysym - 0x01000000;
  if (const char c = KeypadCharacter(keysym))
    return static_cast<unsigned char>(c);
  return 0;
}

std::string Utf8(uint32_t cp)
{
  std::string text;
  if (cp < 0x80)
    text += static_cast<char>(cp);
  else if (cp < 0x800)
  {
    text += static_cast<char>(0xc0 | (cp >> 6));
    text += static_cast<char>(0x80 | (cp & 0x3f));
  }
  else if (cp < 0x10000)
  {
    text += static_cast<char>(0xe0 | (cp >> 12));
    text += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    text += static_cast<char>(0x80 | (cp & 0x3f));
  }
  else
  {
    text += static_cast<char>(0xf0 | (cp >> 18));
    text += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    text += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    text += static_cast<char>(0x80 | (cp & 0x3f));
  }
  return text;
}

} // namespace

std::optional<IKeyPress> KeyFromKeysym(uint32_t keysym, bool shift, bool control, bool alt)
{
  for (const EditingKey& key : kEditingKeys)
  {
    if (key.keysym == keysym)
      return IKeyPress("", key.vk, shift, control, alt);
  }
  const uint32_t cp = CodePoint(keysym);
  // Surrogates are no characters of their own.
  if (cp == 0 || (cp >= 0xd800 && cp <= 0xdfff))
    return std::nullopt;
  return IKeyPress(Utf8(cp).c_str(), kVK_NONE, shift, control, alt);
}

bool IsKeypadKeysym(uint32_t keysym) { return keysym >= 0xff80 && keysym <= 0xffbd; }

} // namespace iplug::igraphics
