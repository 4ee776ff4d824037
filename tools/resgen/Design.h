#pragma once

// The look of the editor's bitmaps in one place: colours, knob geometry, text sizes. Every
// length is in layout units; the generator draws each image once per scale from these.

namespace resgen::design
{

struct Colour
{
  double r, g, b, a;
};

// 0xRRGGBB with an optional alpha.
constexpr Colour Rgb(unsigned rgb, double alpha = 1.0)
{
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
          alpha};
}

// Backdrop and panels.
constexpr Colour kBackdropTop = Rgb(0x1d2025);
constexpr Colour kBackdropBottom = Rgb(0x121417);
constexpr Colour kPanelTop = Rgb(0x262a31);
constexpr Colour kPanelBottom = Rgb(0x1f2228);
constexpr Colour kPanelEdge = Rgb(0x343943);
constexpr Colour kPanelSheen = Rgb(0xffffff, 0.05);
constexpr double kPanelRadius = 6;

// Wells under the white distance readouts.
constexpr Colour kWell = Rgb(0x101215);
constexpr Colour kWellEdge = Rgb(0x3a404a);
constexpr double kWellRadius = 3;

// Plates under the selectors, whose option texts the framework writes in black.
constexpr Colour kPlateTop = Rgb(0xa7aeb7);
constexpr Colour kPlateBottom = Rgb(0x959ca6);
constexpr Colour kPlateEdge = Rgb(0x0b0c0e, 0.6);
constexpr double kPlateRadius = 3;
constexpr double kPlateMargin = 2;

// Text.
constexpr Colour kLabelText = Rgb(0x8f99a5);
constexpr Colour kHeadingText = Rgb(0xe4e7eb);
constexpr Colour kProductText = Rgb(0xe4e7eb);
constexpr double kLabelSize = 11;
constexpr double kHeadingSize = 14;
constexpr double kProductSize = 26;
constexpr double kHeadingBarWidth = 2;

// Raised parts (knob bodies, keys, the slider handle): a dark edge and a drop shadow.
constexpr Colour kEdge = Rgb(0x0b0c0e);
constexpr double kEdgeWidth = 0.8;
constexpr Colour kShadow = Rgb(0x000000, 0.42);
constexpr double kShadowDrop = 0.7;

// The one accent, for values and switched-on states; bypass has its own warning colour.
constexpr Colour kAccent = Rgb(0xe9a04b);
constexpr Colour kAccentInk = Rgb(0x1a1306);
constexpr Colour kBypassLit = Rgb(0xe8604f);

// Knobs: a ring (track and value arc) around a body with a pointer.
constexpr double kSweepDegrees = 270;
constexpr Colour kKnobTrack = Rgb(0x383e48);
constexpr Colour kKnobBodyTop = Rgb(0x4a515b);
constexpr Colour kKnobBodyBottom = Rgb(0x1e2126);
constexpr Colour kKnobSheen = Rgb(0xffffff, 0.12);
constexpr Colour kPointer = Rgb(0xf2f4f6);
constexpr double kBodyToRing = 0.74;    // body radius over ring radius
constexpr double kRingWidthToRing = 0.13;
constexpr double kMinRingWidth = 1.7;
constexpr double kPointerInner = 0.32;  // pointer span, as fractions of the body radius
constexpr double kPointerOuter = 0.86;

struct KnobGeometry
{
  double centreX, centreY, ringRadius;
  bool bipolar;  // the value arc grows from the top (trims) rather than from the minimum
};

// Each knob sits in its frame's upper part, leaving the value label's strip at the bottom
// mostly to the dark body and the backdrop.
constexpr KnobGeometry kFreqKnobShape{28.5, 30, 23, false};
constexpr KnobGeometry kTrimKnobShape{25, 21, 17.5, true};
constexpr KnobGeometry kMixKnobShape{25, 21, 17.5, false};
constexpr KnobGeometry kSmallKnobShape{21, 12.5, 10.5, true};

// Switches.
constexpr Colour kButtonTop = Rgb(0x3d434c);
constexpr Colour kButtonBottom = Rgb(0x25292f);
constexpr Colour kButtonSymbolOff = Rgb(0x8a939e);
constexpr double kButtonRadius = 3.5;
constexpr double kSymbolWidthToSize = 0.08;  // stroke width of a symbol over the frame width
constexpr Colour kButtonSheen = Rgb(0xffffff, 0.08);

// Slider: the groove the handle runs along, and the handle, a square of this size.
constexpr double kSliderHandleSize = 17;
constexpr double kGrooveWidth = 4;
constexpr Colour kGroove = Rgb(0x0e1013);
constexpr Colour kGrooveEdge = Rgb(0xffffff, 0.07);
constexpr Colour kHandleTop = Rgb(0xe3e6ea);
constexpr Colour kHandleBottom = Rgb(0x9aa1ab);
constexpr Colour kHandleIndex = Rgb(0x2a2e34);

// The veil over the high band while the plug-in runs wideband.
constexpr Colour kVeil = Rgb(0x0c0d10, 0.72);
constexpr Colour kVeilHatch = Rgb(0xffffff, 0.035);
constexpr double kVeilHatchSpacing = 6;

} // namespace resgen::design
