#pragma once

namespace iplug::igraphics
{

// A colour with alpha, each channel 0..255, given in the order alpha, red, green, blue.
struct IColor
{
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  constexpr bool operator==(const IColor&) const = default;
};

constexpr IColor COLOR_TRANSPARENT(0, 0, 0, 0);
constexpr IColor COLOR_WHITE(255, 255, 255, 255);
constexpr IColor COLOR_BLACK(255, 0, 0, 0);
constexpr IColor COLOR_GRAY(255, 127, 127, 127);
constexpr IColor COLOR_LIGHT_GRAY(255, 200, 200, 200);
constexpr IColor COLOR_DARK_GRAY(255, 70, 70, 70);
constexpr IColor COLOR_RED(255, 255, 0, 0);
constexpr IColor COLOR_GREEN(255, 0, 255, 0);
constexpr IColor COLOR_BLUE(255, 0, 0, 255);

// The framework's default colours: vector controls' colour slots in slot order, text, and
// the value entry.
constexpr IColor DEFAULT_BGCOLOR = COLOR_TRANSPARENT;
constexpr IColor DEFAULT_FGCOLOR(255, 150, 150, 150);
constexpr IColor DEFAULT_PRCOLOR = COLOR_LIGHT_GRAY;
constexpr IColor DEFAULT_FRCOLOR = COLOR_DARK_GRAY;
constexpr IColor DEFAULT_HLCOLOR(40, 255, 255, 255);
constexpr IColor DEFAULT_SHCOLOR(60, 0, 0, 0);
constexpr IColor DEFAULT_X1COLOR = COLOR_RED;
constexpr IColor DEFAULT_X2COLOR = COLOR_GREEN;
constexpr IColor DEFAULT_X3COLOR = COLOR_BLUE;
constexpr IColor DEFAULT_TEXT_FGCOLOR = COLOR_BLACK;
constexpr IColor DEFAULT_TEXTENTRY_BGCOLOR = COLOR_WHITE;
constexpr IColor DEFAULT_TEXTENTRY_FGCOLOR = COLOR_BLACK;

} // namespace iplug::igraphics
