/*
 * Checks two style rules: a colour list fills colour slots in order from the first while later
 * slots keep their defaults, and font ids are cut to a fixed length.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "IVStyle.h"

using namespace iplug::igraphics;

TEST(Styles, ColourSetsFillTheirSlotsInListOrderAndKeepTheDefaultsAfterIt)
{
  const IVColorSpec colors{COLOR_TRANSPARENT, COLOR_GRAY, COLOR_WHITE};
  EXPECT_EQ(colors.GetColor(kBG), COLOR_TRANSPARENT);
  EXPECT_EQ(colors.GetColor(kFG), COLOR_GRAY);
  EXPECT_EQ(colors.GetColor(kPR), COLOR_WHITE);
  EXPECT_EQ(colors.GetColor(kFR), DEFAULT_FRCOLOR);
  EXPECT_EQ(colors.GetColor(kHL), DEFAULT_HLCOLOR);
  EXPECT_EQ(colors.GetColor(kX3), DEFAULT_X3COLOR);
}

TEST(Styles, FontIdsAreCutToTheirRoom)
{
  char longId[100];
  // 99 characters plus the terminator, so the stored id must stop at kMaxFontIDLength.
  std::memset(longId, 'x', sizeof(longId) - 1);
  longId[sizeof(longId) - 1] = '\0';
  const IText text(10.f, COLOR_WHITE, longId);
  EXPECT_EQ(std::strlen(text.mFont), size_t(IText::kMaxFontIDLength));
  EXPECT_STREQ(IText(10.f, COLOR_WHITE, nullptr).mFont, "");
}
