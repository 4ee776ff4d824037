#pragma once

#include "IColor.h"
#include "IGraphicsConstants.h"

namespace iplug::igraphics
{

// The framework's default text face and sizes in this build.
constexpr const char* DEFAULT_FONT = "Poppins-Medium";
constexpr float DEFAULT_TEXT_SIZE = 17.f;
constexpr float DEFAULT_LABEL_TEXT_SIZE = 22.f;

// A text style: size in layout units (the height from the font's ascender to its descender,
// which for the editor's font is 1.4 em), colour, the id of a font registered with
// IGraphics::LoadFont, alignment inside the rectangle it is drawn into, angle in degrees
// (clockwise, about the rectangle's middle) and the colours of a value entry that opens with
// this style.
struct IText
{
  static constexpr int kMaxFontIDLength = 63;

  float mSize = DEFAULT_TEXT_SIZE;
  IColor mFGColor = DEFAULT_TEXT_FGCOLOR;
  char mFont[kMaxFontIDLength + 1] = {};
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;
  float mAngle = 0.f;
  IColor mTEBGColor = DEFAULT_TEXTENTRY_BGCOLOR;
  IColor mTEFGColor = DEFAULT_TEXTENTRY_FGCOLOR;

  constexpr IText() { SetFont(DEFAULT_FONT); }

  constexpr IText(float size, const IColor& color, const char* fontID = DEFAULT_FONT,
                  EAlign align = EAlign::Center, EVAlign valign = EVAlign::Middle,
                  float angle = 0.f, const IColor& TEBGColor = DEFAULT_TEXTENTRY_BGCOLOR,
                  const IColor& TEFGColor = DEFAULT_TEXTENTRY_FGCOLOR)
    : mSize(size)
    , mFGColor(color)
    , mAlign(align)
    , mVAlign(valign)
    , mAngle(angle)
    , mTEBGColor(TEBGColor)
    , mTEFGColor(TEFGColor)
  {
    SetFont(fontID);
  }

  // Keeps at most kMaxFontIDLength characters of the id.
  constexpr void SetFont(const char* fontID)
  {
    int i = 0;
    for (; fontID && fontID[i] && i < kMaxFontIDLength; ++i)
      mFont[i] = fontID[i];
    for (; i <= kMaxFontIDLength; ++i)
      mFont[i] = '\0';
  }
};

constexpr IText DEFAULT_TEXT;
constexpr IText DEFAULT_LABEL_TEXT(DEFAULT_LABEL_TEXT_SIZE, DEFAULT_TEXT_FGCOLOR, DEFAULT_FONT,
                                   EAlign::Center, EVAlign::Top);
constexpr IText DEFAULT_VALUE_TEXT(DEFAULT_TEXT_SIZE, DEFAULT_TEXT_FGCOLOR, DEFAULT_FONT,
                                   EAlign::Center, EVAlign::Bottom);

} // namespace iplug::igraphics
