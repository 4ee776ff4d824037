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

// The editor's text styles and selector styles are built on these.
TEST(Styles, DefaultsOfThisBuild)
{
  EXPECT_STREQ(DEFAULT_VALUE_TEXT.mFont, "Poppins-Medium");
  EXPECT_FLOAT_EQ(DEFAULT_VALUE_TEXT.mSize, 17.f);
  EXPECT_EQ(DEFAULT_VALUE_TEXT.mFGColor, COLOR_BLACK);
  EXPECT_EQ(DEFAULT_VALUE_TEXT.mAlign, EAlign::Center);
  EXPECT_EQ(DEFAULT_VALUE_TEXT.mVAlign, EVAlign::Bottom);
  EXPECT_STREQ(DEFAULT_TEXT.mFont, "Poppins-Medium");
  EXPECT_FLOAT_EQ(DEFAULT_TEXT.mSize, 17.f);
  EXPECT_FLOAT_EQ(DEFAULT_LABEL_TEXT.mSize, 22.f);
  EXPECT_EQ(DEFAULT_TEXT_FGCOLOR, COLOR_BLACK);

  EXPECT_TRUE(DEFAULT_STYLE.hideCursor);
  EXPECT_TRUE(DEFAULT_STYLE.showValue);
  EXPECT_TRUE(DEFAULT_STYLE.drawFrame);
  EXPECT_TRUE(DEFAULT_STYLE.drawShadows);
  EXPECT_FALSE(DEFAULT_STYLE.emboss);
  EXPECT_FLOAT_EQ(DEFAULT_STYLE.roundness, 0.f);
  EXPECT_FLOAT_EQ(DEFAULT_STYLE.frameThickness, 1.f);
  EXPECT_FLOAT_EQ(DEFAULT_STYLE.shadowOffset, 3.f);
  EXPECT_FLOAT_EQ(DEFAULT_STYLE.widgetFrac, 1.f);
  EXPECT_FLOAT_EQ(DEFAULT_STYLE.angle, 0.f);
  EXPECT_STREQ(DEFAULT_STYLE.valueText.mFont, DEFAULT_VALUE_TEXT.mFont);
}

TEST(Styles, FontIdsAreCutToTheirRoom)
{
  char longId[100];
  std::memset(longId, 'x', sizeof(longId) - 1);
  longId[sizeof(longId) - 1] = '\0';
  const IText text(10.f, COLOR_WHITE, longId);
  EXPECT_EQ(std::strlen(text.mFont), size_t(IText::kMaxFontIDLength));
  EXPECT_STREQ(IText(10.f, COLOR_WHITE, nullptr).mFont, "");
}
