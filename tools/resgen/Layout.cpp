/*
 * Lists every editor control with its kind, rectangle and image, in the order the editor attaches
 * them; readouts and selectors carry an empty image name, and several controls share one image,
 * such as both sliders on SliderBkg.png and both mix knobs on MixKnob.png.
 */
#include "Layout.h"

namespace resgen
{

std::span<const ControlPlacement> Controls()
{
  using namespace layout;
  // Static storage keeps the returned span valid after the call returns.
  static constexpr ControlPlacement kControls[] = {
    {"high readout", ControlKind::Readout, kHighReadout, ""},
    {"low readout", ControlKind::Readout, kLowReadout, ""},
    {"Freq", ControlKind::Knob, kFreqKnob, "Knob.png"},
    {"IOTrim", ControlKind::Knob, kIOTrimKnob, "TrimKnob.png"},
    {"AheadHigh", ControlKind::Slider, kHighSlider, "SliderBkg.png"},
    {"AheadLow", ControlKind::Slider, kLowSlider, "SliderBkg.png"},
    {"LowTrim", ControlKind::Knob, kLowTrim, "smallKnob1.png"},
    {"HighTrim", ControlKind::Knob, kHighTrim, "smallKnob1.png"},
    {"Dry", ControlKind::Knob, kDryKnob, "MixKnob.png"},
    {"Wet", ControlKind::Knob, kWetKnob, "MixKnob.png"},
    {"Mode", ControlKind::Selector, kModeSelector, ""},
    {"HighsRange", ControlKind::Selector, kHighRange, ""},
    {"LowsRange", ControlKind::Selector, kLowRange, ""},
    {"Bypass", ControlKind::Switch, kBypassSwitch, "BypassBtn.png"},
    {"Solo-L", ControlKind::Switch, kLowSolo, "SmallBtn.png"},
    {"Solo-H", ControlKind::Switch, kHighSolo, "SmallBtn.png"},
    {"SplitBand", ControlKind::Switch, kSplitSwitch, "Btn.png"},
    {"Pol-L", ControlKind::Switch, kLowPol, "PolBtn.png"},
    {"Pol-H", ControlKind::Switch, kHighPol, "PolBtn.png"},
  };
  return kControls;
}

} // namespace resgen
