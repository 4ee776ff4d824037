#include <cmath>

#include "Painters.h"

namespace resgen
{

namespace
{

using namespace design;

// Frame 1 is the off state, frame 2 the on state.
bool IsOn(const FrameContext& frame)
{
  return frame.frame == 1;
}

// Every switch, its edge and shadow included, keeps a one-unit margin inside its frame, so
// that a frame read one pixel off its pitch (odd image heights) still shows the whole button
// and nothing of its neighbour.
Rect ButtonRect(const FrameContext& frame)
{
  return Rect{0, 0, frame.width, frame.height}.Grown(-1.5);
}

double SymbolWidth(const FrameContext& frame)
{
  return kSymbolWidthToSize * frame.width;
}

// A rounded square key, dark when off and lit with `lit` when on. Sets up the stroke for the
// symbol on it and returns the symbol's colour.
Colour PaintKey(const FrameContext& frame, Colour lit)
{
  cairo_t* cr = frame.cr;
  const Rect key = ButtonRect(frame);
  const bool on = IsOn(frame);

  RoundedRectPath(cr, Rect{key.left, key.top + kShadowDrop, key.right, key.bottom + 0.5},
                  kButtonRadius);
  SetColour(cr, kShadow);
  cairo_fill(cr);

  RoundedRectPath(cr, key, kButtonRadius);
  if (on)
    SetVerticalGradient(cr, key.top, key.bottom, lit, {0.8 * lit.r, 0.8 * lit.g, 0.8 * lit.b, 1});
  else
    SetVerticalGradient(cr, key.top, key.bottom, kButtonTop, kButtonBottom);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, kEdgeWidth);
  SetColour(cr, kEdge);
  cairo_stroke(cr);

  cairo_set_line_width(cr, 0.6);
  cairo_move_to(cr, key.left + kButtonRadius, key.top + 0.9);
  cairo_line_to(cr, key.right - kButtonRadius, key.top + 0.9);
  SetColour(cr, kButtonSheen);
  cairo_stroke(cr);

  const Colour symbol = on ? kAccentInk : kButtonSymbolOff;
  SetColour(cr, symbol);
  cairo_set_line_width(cr, SymbolWidth(frame));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  return symbol;
}

} // namespace

// One path forking into two parallel ones: the signal split into bands.
void PaintSplitSwitch(const FrameContext& frame)
{
  cairo_t* cr = frame.cr;
  PaintKey(frame, kAccent);
  const double w = frame.width;
  const double cy = frame.height / 2;
  const double spread = 0.17 * w;
  cairo_move_to(cr, 0.22 * w, cy);
  cairo_line_to(cr, 0.4 * w, cy);
  for (double side : {-1.0, 1.0})
  {
    cairo_move_to(cr, 0.4 * w, cy);
    cairo_line_to(cr, 0.58 * w, cy + side * spread);
    cairo_line_to(cr, 0.78 * w, cy + side * spread);
  }
  cairo_stroke(cr);
}

void PaintSoloSwitch(const FrameContext& frame)
{
  const Colour symbol = PaintKey(frame, kAccent);
  DrawText(frame.cr, frame.font,
           {"S", 0.62 * frame.height, frame.width / 2, frame.height / 2, Align::Centre}, symbol);
}

// The polarity sign: a circle struck through.
void PaintPolaritySwitch(const FrameContext& frame)
{
  cairo_t* cr = frame.cr;
  PaintKey(frame, kAccent);
  const double cx = frame.width / 2;
  const double cy = frame.height / 2;
  const double r = 0.21 * frame.width;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_stroke(cr);
  const double reach = 1.55 * r;
  cairo_move_to(cr, cx - reach * 0.7071, cy + reach * 0.7071);
  cairo_line_to(cr, cx + reach * 0.7071, cy - reach * 0.7071);
  cairo_stroke(cr);
}

// A round key with the power sign, lit in the warning colour while bypassed.
void PaintBypassSwitch(const FrameContext& frame)
{
  cairo_t* cr = frame.cr;
  const bool on = IsOn(frame);
  const double cx = frame.width / 2;
  const double cy = frame.height / 2;
  const double radius = ButtonRect(frame).Width() / 2 - 0.5;

  PaintRoundBody(cr, cx, cy, radius, kButtonTop, kButtonBottom);

  if (on)
  {
    cairo_arc(cr, cx, cy, radius - 1.4, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Colour{kBypassLit.r, kBypassLit.g, kBypassLit.b, 0.55});
    cairo_stroke(cr);
  }

  const double sign = 0.42 * radius;
  const double gap = 38 * M_PI / 180;
  cairo_set_line_width(cr, SymbolWidth(frame));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, on ? kBypassLit : kButtonSymbolOff);
  cairo_arc(cr, cx, cy + 0.1 * sign, sign, -M_PI / 2 + gap, 3 * M_PI / 2 - gap);
  cairo_stroke(cr);
  cairo_move_to(cr, cx, cy - 1.25 * sign);
  cairo_line_to(cr, cx, cy - 0.1 * sign);
  cairo_stroke(cr);
}

} // namespace resgen
