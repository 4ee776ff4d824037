#pragma once

#include <span>

#include "VeltoranConfig.h"

// Where the editor places its controls, in layout units (left, top, right, bottom). The
// background puts its panels and labels around these rectangles.

namespace resgen
{

struct Rect
{
  double left, top, right, bottom;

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

namespace layout
{

constexpr Rect kEditor{0, 0, veltoran::config::kEditorWidth, veltoran::config::kEditorHeight};

// Regions of the design.
constexpr Rect kCrossoverPanel{7, 7, 112, 226};
constexpr Rect kHighBand{118, 7, 461, 119};  // exactly what the mask covers
constexpr Rect kLowBand{118, 123, 461, 226};
constexpr Rect kOutputPanel{190, 259, 461, 335};

// Controls.
constexpr Rect kFreqKnob{32, 38, 89, 118};
constexpr Rect kSplitSwitch{50, 156, 71, 177};
constexpr Rect kHighSlider{166, 22, 380, 53};
constexpr Rect kLowSlider{166, 132, 380, 163};
constexpr Rect kHighReadout{228, 54, 316, 69};
constexpr Rect kLowReadout{228, 164, 316, 179};
constexpr Rect kHighRange{156, 68, 220, 94};
constexpr Rect kLowRange{156, 178, 220, 204};
constexpr Rect kHighPol{263, 74, 280, 91};
constexpr Rect kLowPol{263, 184, 280, 201};
constexpr Rect kHighTrim{320, 65, 362, 96};
constexpr Rect kLowTrim{320, 175, 362, 206};
constexpr Rect kHighSolo{402, 74, 419, 91};
constexpr Rect kLowSolo{402, 184, 419, 201};
constexpr Rect kModeSelector{88, 234, 440, 254};
constexpr Rect kWetKnob{197, 264, 247, 314};
constexpr Rect kDryKnob{264, 264, 314, 314};
constexpr Rect kIOTrimKnob{331, 264, 381, 314};
constexpr Rect kBypassSwitch{408, 271, 437, 300};
// The framework's resize handle in the lower right corner.
constexpr Rect kCornerResizer{451, 322, 468, 339};

constexpr double kSliderHandleSize = 17;

} // namespace layout

enum class ControlKind
{
  Knob,     // one frame per value, drawn at the rectangle's top-left
  Slider,   // track image, handle moving along its top
  Switch,   // frame 1 off, frame 2 on
  Readout,  // white text on the background
  Selector, // the framework's radio buttons with black option texts
};

struct ControlPlacement
{
  const char* name;
  ControlKind kind;
  Rect rect;
  const char* image;  // empty for controls that draw no bitmap of their own
};

// Every control of the editor except the mask, in attach order.
std::span<const ControlPlacement> Controls();

} // namespace resgen
