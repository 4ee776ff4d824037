#include "Drawing.h"

#include <algorithm>
#include <cmath>

#include "Cairo.h"

namespace resgen
{

void SetColour(cairo_t* cr, design::Colour colour)
{
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

void SetVerticalGradient(cairo_t* cr, double y0, double y1, design::Colour top,
                         design::Colour bottom)
{
  // The local handle releases the pattern on return, and cairo_set_source keeps its own reference
  // to it.
  PatternPtr gradient(cairo_pattern_create_linear(0, y0, 0, y1));
  cairo_pattern_add_color_stop_rgba(gradient.get(), 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(gradient.get(), 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, gradient.get());
}

void RoundedRectPath(cairo_t* cr, const Rect& rect, double radius)
{
  // Clamps the radius to half the shorter side so opposite arcs never overlap: radius 6 on a
  // 10-tall rectangle becomes 5.
  const double r = std::min(radius, std::min(rect.Width(), rect.Height()) / 2);
  // A new sub-path keeps the first arc from being joined by a line to any current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, rect.right - r, rect.top + r, r, -M_PI / 2, 0);
  cairo_arc(cr, rect.right - r, rect.bottom - r, r, 0, M_PI / 2);
  cairo_arc(cr, rect.left + r, rect.bottom - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, rect.left + r, rect.top + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void PaintRoundBody(cairo_t* cr, double centreX, double centreY, double radius,
                    design::Colour top, design::Colour bottom)
{
  cairo_new_sub_path(cr);
  // The shadow is the same circle lowered by kShadowDrop and drawn first, so the body leaves only
  // a sliver of it showing at the bottom.
  cairo_arc(cr, centreX, centreY + design::kShadowDrop, radius, 0, 2 * M_PI);
  SetColour(cr, design::kShadow);
  cairo_fill(cr);

  cairo_new_sub_path(cr);
  cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
  SetVerticalGradient(cr, centreY - radius, centreY + radius, top, bottom);
  // The path is kept so the edge stroke follows the filled circle.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, design::kEdgeWidth);
  SetColour(cr, design::kEdge);
  cairo_stroke(cr);
}

namespace
{

// Selects the font and returns the text's extents and the origin (left end of the
// baseline) that puts it where the placement says.
cairo_text_extents_t LayOut(cairo_t* cr, const FontFace& font, const TextPlacement& placement,
                            double& originX, double& originY)
{
  cairo_set_font_face(cr, font.Get());
  cairo_set_font_size(cr, placement.size);
  cairo_text_extents_t capital;
  // The capital's y_bearing is negative (ink above the baseline), and its size gives the cap
  // height used for centring.
  cairo_text_extents(cr, "H", &capital);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, placement.text.c_str(), &extents);

  // The baseline goes half a cap height below centreY: a y_bearing of -10 puts it at centreY + 5.
  originY = placement.centreY - capital.y_bearing / 2;
  switch (placement.align)
  {
  case Align::Left:
    // Subtracting x_bearing puts the ink's edge, not the pen origin, at x.
    originX = placement.x - extents.x_bearing;
    break;
  case Align::Centre:
    originX = placement.x - extents.x_bearing - extents.width / 2;
    break;
  case Align::Right:
    originX = placement.x - extents.x_bearing - extents.width;
    break;
  }
  return extents;
}

} // namespace

void DrawText(cairo_t* cr, const FontFace& font, const TextPlacement& placement,
              design::Colour colour)
{
  double x = 0, y = 0;
  LayOut(cr, font, placement, x, y);
  SetColour(cr, colour);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, placement.text.c_str());
  // Clears the path and the current point that show_text leaves, so the caller's next path starts
  // fresh.
  cairo_new_path(cr);
}

Rect TextInkBox(cairo_t* cr, const FontFace& font, const TextPlacement& placement)
{
  double x = 0, y = 0;
  const cairo_text_extents_t extents = LayOut(cr, font, placement, x, y);
  // The ink box is the origin offset by the bearings, spanning the extents.
  return {x + extents.x_bearing, y + extents.y_bearing, x + extents.x_bearing + extents.width,
          y + extents.y_bearing + extents.height};
}

} // namespace resgen
