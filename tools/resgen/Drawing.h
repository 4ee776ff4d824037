#pragma once

#include <cairo.h>

#include <string>

#include "Design.h"
#include "EditorLayout.h"
#include "FontFace.h"

// Small drawing steps shared by the painters, in layout units.

namespace resgen
{

// The editor's layout, around whose rectangles the background is drawn.
namespace layout = veltoran::layout;
using layout::Rect;

void SetColour(cairo_t* cr, design::Colour colour);
// Makes a vertical gradient from `top` at y = y0 to `bottom` at y = y1 the source.
void SetVerticalGradient(cairo_t* cr, double y0, double y1, design::Colour top,
                         design::Colour bottom);
void RoundedRectPath(cairo_t* cr, const Rect& rect, double radius);
// A round body lit from above: its drop shadow, a vertical gradient and a dark edge.
void PaintRoundBody(cairo_t* cr, double centreX, double centreY, double radius,
                    design::Colour top, design::Colour bottom);

enum class Align
{
  Left,
  Centre,
  Right,
};

// A line of text placed by one x (its left edge, centre or right edge) and the y on which its
// capital letters are centred.
struct TextPlacement
{
  std::string text;
  double size;
  double x;
  double centreY;
  Align align;
};

void DrawText(cairo_t* cr, const FontFace& font, const TextPlacement& placement,
              design::Colour colour);
// Where the text's ink lands.
Rect TextInkBox(cairo_t* cr, const FontFace& font, const TextPlacement& placement);

} // namespace resgen
