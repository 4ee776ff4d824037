#include "Painters.h"

namespace resgen
{

using namespace design;

// A dark veil over the high band, shaped like the band's panel, with a faint hatch so that it
// reads as "out of use" rather than as a darker panel.
void PaintMask(const FrameContext& frame)
{
  cairo_t* cr = frame.cr;
  const Rect veil{0, 0, frame.width, frame.height};
  RoundedRectPath(cr, veil, kPanelRadius);
  SetColour(cr, kVeil);
  cairo_fill_preserve(cr);
  cairo_clip(cr);

  cairo_set_line_width(cr, 1);
  for (double x = -frame.height; x < frame.width; x += kVeilHatchSpacing)
  {
    cairo_move_to(cr, x, frame.height);
    cairo_line_to(cr, x + frame.height, 0);
  }
  SetColour(cr, kVeilHatch);
  cairo_stroke(cr);
  cairo_reset_clip(cr);
}

} // namespace resgen
