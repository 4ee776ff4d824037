#pragma once

#include "VeltoranConfig.h"

// Where the editor's controls sit and the regions of the background around them, in layout
// units (left, top, right, bottom). The editor attaches its controls at these rectangles and
// the image generator (tools/resgen) paints the background's panels, wells, plates and labels
// around the same ones, so the two cannot drift apart. Plain numbers only: the generator knows
// nothing of the drawing framework.

namespace veltoran::layout
{

struct Rect
{
  double left, top, right, bottom;

  constexpr bool operator==(const Rect&) const = default;
  constexpr double Width() const { return right - left; }
  constexpr double Height() const { return bottom - top; }
  constexpr double CentreX() const { return (left + right) / 2; }
  constexpr double CentreY() const { return (top + bottom) / 2; }
  constexpr Rect Grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
  constexpr bool Intersects(const Rect& other) const
  {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  constexpr bool Contains(const Rect& other) const
  {
    return left <= other.left && top <= other.top && other.right <= right &&
           other.bottom <= bottom;
  }
};

constexpr Rect kEditor{0, 0, config::kEditorWidth, config::kEditorHeight};

// The controls. A knob's, switch's and the mask's rectangle is one frame of its image at the
// rectangle's top-left corner; a slider's is its track image.
constexpr Rect kHighReadout{228, 54, 316, 69};
constexpr Rect kLowReadout{228, 164, 316, 179};
constexpr Rect kFreqKnob{32, 38, 89, 118};
constexpr Rect kIOTrimKnob{331, 264, 381, 314};
constexpr Rect kHighSlider{166, 22, 380, 53};
constexpr Rect kLowSlider{166, 132, 380, 163};
constexpr Rect kLowTrimKnob{320, 175, 362, 206};
constexpr Rect kHighTrimKnob{320, 65, 362, 96};
constexpr Rect kDryKnob{264, 264, 314, 314};
constexpr Rect kWetKnob{197, 264, 247, 314};
constexpr Rect kModeSelector{88, 234, 440, 254};
constexpr Rect kHighRange{156, 68, 220, 94};
constexpr Rect kLowRange{156, 178, 220, 204};
constexpr Rect kBypassSwitch{408, 271, 437, 300};
constexpr Rect kLowSolo{402, 184, 419, 201};
constexpr Rect kHighSolo{402, 74, 419, 91};
constexpr Rect kSplitSwitch{50, 156, 71, 177};
constexpr Rect kLowPol{263, 184, 280, 201};
constexpr Rect kHighPol{263, 74, 280, 91};
constexpr Rect kMask{118, 7, 461, 119};

// The corner handle, a square in the lower right corner, above every control.
constexpr double kCornerHandleSize = 17;
constexpr Rect kCornerHandle{kEditor.right - kCornerHandleSize, kEditor.bottom - kCornerHandleSize,
                             kEditor.right, kEditor.bottom};

// The background's panels. The mask veils exactly the high band's panel. The output panel
// stops short of the right edge, so that the corner handle has the corner to itself.
constexpr Rect kCrossoverPanel{7, 7, 112, 226};
constexpr Rect kHighBand = kMask;
constexpr Rect kLowBand{118, 123, 461, 226};
constexpr Rect kOutputPanel{190, 259, 444, 335};
constexpr Rect kPanels[] = {kCrossoverPanel, kHighBand, kLowBand, kOutputPanel};

enum class ControlKind
{
  Readout,  // white text in a dark well of the background
  Knob,     // one frame per value, drawn at the rectangle's top-left
  Slider,   // track image, handle moving along its top
  Selector, // the framework's radio buttons with black option texts, on a light plate
  Switch,   // frame 1 off, frame 2 on
  Mask,     // the veil over the high band
};

struct ControlPlacement
{
  const char* name;
  ControlKind kind;
  Rect rect;
  const char* image; // the image of its rectangle; empty for controls that draw none
};

// Every control of the editor in attach order, later ones drawn over earlier ones. Each band
// has two advance sliders on one spot, of which the editor shows the one of the live range.
inline constexpr ControlPlacement kControls[] = {
  {"high readout", ControlKind::Readout, kHighReadout, ""},
  {"low readout", ControlKind::Readout, kLowReadout, ""},
  {"Freq", ControlKind::Knob, kFreqKnob, "Knob.png"},
  {"IOTrim", ControlKind::Knob, kIOTrimKnob, "TrimKnob.png"},
  {"AheadHigh15", ControlKind::Slider, kHighSlider, "SliderBkg.png"},
  {"AheadHigh50", ControlKind::Slider, kHighSlider, "SliderBkg.png"},
  {"AheadLow15", ControlKind::Slider, kLowSlider, "SliderBkg.png"},
  {"AheadLow50", ControlKind::Slider, kLowSlider, "SliderBkg.png"},
  {"LowTrim", ControlKind::Knob, kLowTrimKnob, "smallKnob1.png"},
  {"HighTrim", ControlKind::Knob, kHighTrimKnob, "smallKnob1.png"},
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
  {"mask", ControlKind::Mask, kMask, "Mask.png"},
};

} // namespace veltoran::layout
