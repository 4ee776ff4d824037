/*
 * Paints the editor's background and lists its fixed labels. PaintBackground fills the frame with
 * the backdrop gradient, then draws panels, readout wells, selector plates and heading bars in
 * that order, each layer over the earlier ones. It draws every label from BackgroundLabels last.
 * That list is built once from the layout rectangles, and BackgroundLabels returns the same list
 * to any caller.
 */
#include "Painters.h"

namespace resgen
{

namespace
{

using namespace design;
using namespace layout;

void PaintPanel(cairo_t* cr, const Rect& panel)
{
  // The gradient fill covers the full rounded panel before its edge is drawn.
  RoundedRectPath(cr, panel, kPanelRadius);
  SetVerticalGradient(cr, panel.top, panel.bottom, kPanelTop, kPanelBottom);
  cairo_fill(cr);
  // The edge path is inset by half a unit with its radius cut to match, so the 1-unit line lies
  // inside the fill rather than straddling the panel's border.
  RoundedRectPath(cr, panel.Grown(-0.5), kPanelRadius - 0.5);
  cairo_set_line_width(cr, 1);
  SetColour(cr, kPanelEdge);
  cairo_stroke(cr);
  // The sheen runs 1.5 units below the top, from one radius in on each side, where the top
  // corners' arcs end, and reuses the line width of 1.
  cairo_move_to(cr, panel.left + kPanelRadius, panel.top + 1.5);
  cairo_line_to(cr, panel.right - kPanelRadius, panel.top + 1.5);
  SetColour(cr, kPanelSheen);
  cairo_stroke(cr);
}

// A dark recess for white readout text.
void PaintWell(cairo_t* cr, const Rect& readout)
{
  RoundedRectPath(cr, readout, kWellRadius);
  SetColour(cr, kWell);
  cairo_fill(cr);
  // A 0.4 inset with a 0.8 line puts the stroke's outer side on the well's border.
  RoundedRectPath(cr, readout.Grown(-0.4), kWellRadius);
  cairo_set_line_width(cr, 0.8);
  SetColour(cr, kWellEdge);
  cairo_stroke(cr);
}

// A light plate for the selectors' black option texts.
void PaintPlate(cairo_t* cr, const Rect& selector)
{
  // A positive margin grows the plate past the selector on every side.
  const Rect plate = selector.Grown(kPlateMargin);
  RoundedRectPath(cr, plate, kPlateRadius);
  SetVerticalGradient(cr, plate.top, plate.bottom, kPlateTop, kPlateBottom);
  // The fill keeps its path, so the edge is stroked on the same outline and straddles it, unlike
  // the panel's inset edge.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, kPlateEdge);
  cairo_stroke(cr);
}

// Headings start this far into their panel, after a short accent bar.
constexpr double kHeadingInset = 11;
constexpr double kHeadingBarInset = 5;

// Bar and text share centreY, and both are placed from panel.left.
struct Heading
{
  const char* text;
  Rect panel;
  double centreY;
};

// The crossover's heading and the two bands' headings, each level with its panel's first
// control (a band's heading with its slider's groove).
constexpr Heading kFreqHeading{"Freq", kCrossoverPanel, 22};
// With kSliderHandleSize 17, the heading centre lies 8.5 below the slider's top.
constexpr Heading kHighHeading{"High", kHighBand, kHighSlider.top + kSliderHandleSize / 2};
constexpr Heading kLowHeading{"Low", kLowBand, kLowSlider.top + kSliderHandleSize / 2};

void PaintHeadingBar(cairo_t* cr, const Heading& heading)
{
  // The bar is 12 tall, from centreY - 6 to centreY + 6. Starting at 5 with width 2, it ends 4
  // units before the heading text at 11.
  cairo_rectangle(cr, heading.panel.left + kHeadingBarInset, heading.centreY - 6,
                  kHeadingBarWidth, 12);
  SetColour(cr, kAccent);
  cairo_fill(cr);
}

// Name labels sit under their controls, below the value label strip of knobs.
constexpr double kHighBandLabelRow = 105.5;
constexpr double kLowBandLabelRow = 215.5;
constexpr double kOutputLabelRow = 326.5;

BackgroundLabel HeadingLabel(const Heading& heading)
{
  // Headings are left-aligned, so the text's ink starts exactly at the inset.
  return {{heading.text, kHeadingSize, heading.panel.left + kHeadingInset, heading.centreY,
           Align::Left},
          kHeadingText};
}

BackgroundLabel NameLabel(const char* text, const Rect& control, double centreY)
{
  // Centred on the control's middle, at the row the caller gives.
  return {{text, kLabelSize, control.CentreX(), centreY, Align::Centre}, kLabelText};
}

} // namespace

const std::vector<BackgroundLabel>& BackgroundLabels()
{
  // Built on the first call and kept for the program's life. The order here is the drawing order.
  static const std::vector<BackgroundLabel> kLabels = {
    HeadingLabel(kFreqHeading),
    NameLabel("Split", kSplitSwitch, 188),
    HeadingLabel(kHighHeading),
    NameLabel("Pol", kHighPol, kHighBandLabelRow),
    NameLabel("Trim", kHighTrimKnob, kHighBandLabelRow),
    NameLabel("Solo", kHighSolo, kHighBandLabelRow),
    HeadingLabel(kLowHeading),
    NameLabel("Pol", kLowPol, kLowBandLabelRow),
    NameLabel("Trim", kLowTrimKnob, kLowBandLabelRow),
    NameLabel("Solo", kLowSolo, kLowBandLabelRow),
    {{"Mode", kLabelSize, kModeSelector.left - 10, kModeSelector.CentreY(), Align::Right},
     kLabelText},
    NameLabel("Wet", kWetKnob, kOutputLabelRow),
    NameLabel("Dry", kDryKnob, kOutputLabelRow),
    NameLabel("I/O", kIOTrimKnob, kOutputLabelRow),
    NameLabel("Bypass", kBypassSwitch, kOutputLabelRow),
    {{"Veltoran", kProductSize, 20, 295, Align::Left}, kProductText},
  };
  return kLabels;
}

void PaintBackground(const FrameContext& frame)
{
  cairo_t* cr = frame.cr;
  // The backdrop covers every pixel before any panel is drawn.
  cairo_rectangle(cr, 0, 0, frame.width, frame.height);
  SetVerticalGradient(cr, 0, frame.height, kBackdropTop, kBackdropBottom);
  cairo_fill(cr);

  for (const Rect& panel : kPanels)
    PaintPanel(cr, panel);
  for (const Rect& readout : {kHighReadout, kLowReadout})
    PaintWell(cr, readout);
  for (const Rect& selector : {kHighRange, kLowRange, kModeSelector})
    PaintPlate(cr, selector);
  for (const Heading& heading : {kFreqHeading, kHighHeading, kLowHeading})
    PaintHeadingBar(cr, heading);

  // Text goes last so no shape drawn above can cover it.
  for (const BackgroundLabel& label : BackgroundLabels())
    DrawText(cr, frame.font, label.placement, label.colour);
}

} // namespace resgen
