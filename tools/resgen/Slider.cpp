#include <cmath>

#include "Painters.h"

namespace resgen
{

using namespace design;

// The groove runs where the handle's centre travels: along the handle's middle row, from half
// a handle in from the left end to half a handle in from the right end. The rest of the
// track stays clear for the value label.
void PaintSliderTrack(const FrameContext& frame)
{
  cairo_t* cr = frame.cr;
  const double half = kSliderHandleSize / 2;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, half, half);
  cairo_line_to(cr, frame.width - half, half);
  cairo_set_line_width(cr, kGrooveWidth + 1.2);
  SetColour(cr, kGrooveEdge);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, kGrooveWidth);
  SetColour(cr, kGroove);
  cairo_stroke(cr);
}

// A light round cap with a dark index line across the groove.
void PaintSliderHandle(const FrameContext& frame)
{
  cairo_t* cr = frame.cr;
  const double cx = frame.width / 2;
  const double cy = frame.height / 2;
  const double radius = cx - 1.5;

  PaintRoundBody(cr, cx, cy, radius, kHandleTop, kHandleBottom);

  cairo_set_line_width(cr, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx, cy - 0.55 * radius);
  cairo_line_to(cr, cx, cy + 0.55 * radius);
  SetColour(cr, kHandleIndex);
  cairo_stroke(cr);
}

} // namespace resgen
