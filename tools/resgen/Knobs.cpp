/*
 * Draws the four knob images through one shared routine, each public painter passing only its own
 * geometry. The frame's value maps linearly onto the sweep: 0 at start, 1 at start plus sweep, 0.5
 * straight up at -π/2, as cairo angles grow clockwise with y pointing down. Layers go ring, value
 * arc, body, sheen, pointer, each painted over the one before.
 */
#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace resgen
{

namespace
{

using namespace design;

constexpr double Radians(double degrees)
{
  return degrees * M_PI / 180;
}

// The ring carries the range and the value arc; the body, lit from above, carries the
// pointer. The sweep is symmetric about the top, so its open side faces the value label.
void PaintKnob(const FrameContext& frame, const KnobGeometry& knob)
{
  cairo_t* cr = frame.cr;
  const double cx = knob.centreX;
  const double cy = knob.centreY;
  const double ring = knob.ringRadius;
  const double ringWidth = std::max(kMinRingWidth, kRingWidthToRing * ring);
  const double sweep = Radians(kSweepDegrees);
  const double start = -M_PI / 2 - sweep / 2;
  const double angle = start + frame.Value() * sweep;

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, ringWidth);
  cairo_arc(cr, cx, cy, ring, start, start + sweep);
  SetColour(cr, kKnobTrack);
  cairo_stroke(cr);

  // A bipolar knob's arc grows from the top, so at value 0.5 it is empty and below half it runs
  // counter-clockwise.
  const double origin = knob.bipolar ? -M_PI / 2 : start;
  // Skipping a zero-length arc keeps the round caps from leaving an accent dot at the origin.
  if (std::fabs(angle - origin) > 1e-9)
  {
    if (angle > origin)
      cairo_arc(cr, cx, cy, ring, origin, angle);
    else
      cairo_arc_negative(cr, cx, cy, ring, origin, angle);
    SetColour(cr, kAccent);
    cairo_stroke(cr);
  }

  const double body = kBodyToRing * ring;
  PaintRoundBody(cr, cx, cy, body, kKnobBodyTop, kKnobBodyBottom);

  cairo_set_line_width(cr, 0.7);
  // 205° to 335° spans the upper part of the body, centred on the top at 270°.
  cairo_arc(cr, cx, cy, body - 0.8, Radians(205), Radians(335));
  SetColour(cr, kKnobSheen);
  cairo_stroke(cr);

  const double dx = std::cos(angle);
  const double dy = std::sin(angle);
  cairo_set_line_width(cr, std::max(1.4, 0.1 * ring));
  cairo_move_to(cr, cx + dx * kPointerInner * body, cy + dy * kPointerInner * body);
  cairo_line_to(cr, cx + dx * kPointerOuter * body, cy + dy * kPointerOuter * body);
  SetColour(cr, kPointer);
  cairo_stroke(cr);
}

} // namespace

void PaintFreqKnob(const FrameContext& frame)
{
  PaintKnob(frame, kFreqKnobShape);
}

void PaintTrimKnob(const FrameContext& frame)
{
  PaintKnob(frame, kTrimKnobShape);
}

void PaintMixKnob(const FrameContext& frame)
{
  PaintKnob(frame, kMixKnobShape);
}

void PaintSmallKnob(const FrameContext& frame)
{
  PaintKnob(frame, kSmallKnobShape);
}

} // namespace resgen
