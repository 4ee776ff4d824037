// The keys of an X11 keyboard as the editor takes them.
#include <gtest/gtest.h>

#include "X11Keys.h"

using namespace iplug::igraphics;

// Every case expects either UTF-8 text with kVK_NONE or an empty text with a virtual key, never
// both. The two non-ASCII cases expect two- and three-byte UTF-8 sequences.
TEST(X11Keys, KeysymsBecomeTextOrEditingKeys)
{
  struct Case
  {
    uint32_t keysym;
    const char* text;
    int vk;
  };
  const Case cases[] = {
    {'7', "7", kVK_NONE},          {'.', ".", kVK_NONE},         {'-', "-", kVK_NONE},
    {'A', "A", kVK_NONE},          {0xe9, "\xC3\xA9", kVK_NONE}, // Latin-1 e acute
    {0x010020ac, "\xE2\x82\xAC", kVK_NONE},                      // the euro sign
    {0xffb5, "5", kVK_NONE},       {0xffae, ".", kVK_NONE},      {0xffad, "-", kVK_NONE},
    {0xff0d, "", kVK_RETURN},      {0xff8d, "", kVK_RETURN},     {0xff1b, "", kVK_ESCAPE},
    {0xff08, "", kVK_BACK},        {0xffff, "", kVK_DELETE},     {0xff51, "", kVK_LEFT},
    {0xff98, "", kVK_RIGHT},       {0xff50, "", kVK_HOME},       {0xff57, "", kVK_END},
  };
  for (const Case& c : cases)
  {
    // With all three flags false, only the keysym decides the result.
    const auto key = KeyFromKeysym(c.keysym, false, false, false);
    // ASSERT ends the case at the first keysym with no key, so the dereferences below never touch
    // an empty optional. The keysym in hex names the failing case.
    ASSERT_TRUE(key.has_value()) << std::hex << c.keysym;
    EXPECT_EQ(key->utf8, c.text) << std::hex << c.keysym;
    EXPECT_EQ(key->VK, c.vk) << std::hex << c.keysym;
  }
}

// Each keysym here, zero included, must give an empty optional, not a key with empty text and
// kVK_NONE.
TEST(X11Keys, KeysThatNeitherTypeNorEditAreNone)
{
  // Shift, F1, Caps Lock, a control character, a keysym naming a surrogate.
  for (uint32_t keysym : {0xffe1u, 0xffbeu, 0xffe5u, 0x07u, 0x0100d800u, 0u})
    EXPECT_FALSE(KeyFromKeysym(keysym, false, false, false).has_value()) << std::hex << keysym;
}

// The three flags come out as S, C and A in that order, even on a plain letter that also yields
// text.
TEST(X11Keys, ModifiersComeAlong)
{
  const auto key = KeyFromKeysym('a', true, true, true);
  ASSERT_TRUE(key.has_value());
  EXPECT_TRUE(key->S);
  EXPECT_TRUE(key->C);
  EXPECT_TRUE(key->A);
}
