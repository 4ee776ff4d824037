#include "Painters.h"

namespace resgen
{

namespace
{

using namespace design;
using namespace layout;

void PaintPanel(cairo_t* cr, const Rect& panel)
{
  RoundedRectPath(cr, panel, kPanelRadius);
  SetVerticalGradient(cr, panel.top, panel.bottom, kPanelTop, kPanelBottom);
  cairo_fill(cr);
  RoundedRectPath(cr, panel.Grown(-0.5), kPanelRadius - 0.5);
  cairo_set_line_width(cr, 1);
  SetColour(cr, kPanelEdge);
  cairo_stroke(cr);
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
  RoundedRectPath(cr, readout.Grown(-0.4), kWellRadius);
  cairo_set_line_width(cr, 0.8);
  SetColour(cr, kWellEdge);
  cairo_stroke(cr);
}

// A light plate for the selectors' black option texts.
void PaintPlate(cairo_t* cr, const Rect& selector)
{
  const Rect plate = selector.Grown(kPlateMargin);
  RoundedRectPath(cr, plate, kPlateRadius);
  SetVerticalGradient(cr, plate.top, plate.bottom, kPlateTop, kPlateBottom);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, kPlateEdge);
  cairo_stroke(cr);
}

// A short accent bar at the left of a band heading.
void PaintHeadingBar(cairo_t* cr, const Rect& slider)
{
  const double centre = slider.top + kSliderHandleSize / 2;
  cairo_rectangle(cr, kHighBand.left + 5, centre - 6, kHeadingBarWidth, 12);
  SetColour(cr, kAccent);
  cairo_fill(cr);
}

// Name labels sit under their controls, below the value label strip of knobs.
constexpr double kHighBandLabelRow = 105.5;
constexpr double kLowBandLabelRow = 215.5;
constexpr double kOutputLabelRow = 326.5;
constexpr double kHeadingLeft = kHighBand.left + 11;

} // namespace

const std::vector<BackgroundLabel>& BackgroundLabels()
{
  static const std::vector<BackgroundLabel> kLabels = {
    {{"Freq", kLabelSize, kFreqKnob.CentreX(), 128, Align::Centre}, kLabelText},
    {{"Split", kLabelSize, kSplitSwitch.CentreX(), 188, Align::Centre}, kLabelText},
    {{"High", kHeadingSize, kHeadingLeft, kHighSlider.top + kSliderHandleSize / 2, Align::Left},
     kHeadingText},
    {{"Pol", kLabelSize, kHighPol.CentreX(), kHighBandLabelRow, Align::Centre}, kLabelText},
    {{"Trim", kLabelSize, kHighTrim.CentreX(), kHighBandLabelRow, Align::Centre}, kLabelText},
    {{"Solo", kLabelSize, kHighSolo.CentreX(), kHighBandLabelRow, Align::Centre}, kLabelText},
    {{"Low", kHeadingSize, kHeadingLeft, kLowSlider.top + kSliderHandleSize / 2, Align::Left},
     kHeadingText},
    {{"Pol", kLabelSize, kLowPol.CentreX(), kLowBandLabelRow, Align::Centre}, kLabelText},
    {{"Trim", kLabelSize, kLowTrim.CentreX(), kLowBandLabelRow, Align::Centre}, kLabelText},
    {{"Solo", kLabelSize, kLowSolo.CentreX(), kLowBandLabelRow, Align::Centre}, kLabelText},
    {{"Mode", kLabelSize, kModeSelector.left - 10, kModeSelector.CentreY(), Align::Right},
     kLabelText},
    {{"Wet", kLabelSize, kWetKnob.CentreX(), kOutputLabelRow, Align::Centre}, kLabelText},
    {{"Dry", kLabelSize, kDryKnob.CentreX(), kOutputLabelRow, Align::Centre}, kLabelText},
    {{"I/O", kLabelSize, kIOTrimKnob.CentreX(), kOutputLabelRow, Align::Centre}, kLabelText},
    {{"Bypass", kLabelSize, kBypassSwitch.CentreX(), kOutputLabelRow, Align::Centre},
     kLabelText},
    {{"Veltoran", kProductSize, 20, 295, Align::Left}, kProductText},
  };
  return kLabels;
}

void PaintBackground(const FrameContext& frame)
{
  cairo_t* cr = frame.cr;
  cairo_rectangle(cr, 0, 0, frame.width, frame.height);
  SetVerticalGradient(cr, 0, frame.height, kBackdropTop, kBackdropBottom);
  cairo_fill(cr);

  for (const Rect& panel : {kCrossoverPanel, kHighBand, kLowBand, kOutputPanel})
    PaintPanel(cr, panel);
  for (const Rect& readout : {kHighReadout, kLowReadout})
    PaintWell(cr, readout);
  for (const Rect& selector : {kHighRange, kLowRange, kModeSelector})
    PaintPlate(cr, selector);
  for (const Rect& slider : {kHighSlider, kLowSlider})
    PaintHeadingBar(cr, slider);

  for (const BackgroundLabel& label : BackgroundLabels())
    DrawText(cr, frame.font, label.placement, label.colour);
}

} // namespace resgen
