// The editor's two hooks: the graphics context for each opening of the editor, and its layout.
#include "ECtrlTags.h"
#include "EditorLayout.h"
#include "IBSwitchControl.h"
#include "IBitmapControl.h"
#include "IGraphics.h"
#include "IKnobControl.h"
#include "ISliderControl.h"
#include "ITextControl.h"
#include "IVRadioButtonControl.h"
#include "Veltoran.h"
#include "VeltoranConfig.h"

namespace layout = veltoran::layout;

using namespace iplug::igraphics;

namespace
{

constexpr int kEditorFPS = 60;
constexpr const char* kFont = "Poppins-Medium";

// The distance readouts.
constexpr IText kReadoutText(15.f, COLOR_WHITE, kFont, EAlign::Center, EVAlign::Middle, 0.f,
                             DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR);
// The value labels of every knob and slider.
constexpr IText kValueText(17.f, COLOR_WHITE, kFont, EAlign::Center, EVAlign::Bottom, 0.f,
                           DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR);

// The selectors: the framework's default style with the label off, the options' texts on, and a
// colour set of their own (in slot order: background, foreground, pressed, frame, highlight,
// shadow, extras 1 to 3) in which only the frame differs, and a label text of their own size.
constexpr IVStyle SelectorStyle(const IColor& frameColor, float labelSize)
{
  return IVStyle(true, false, true, true, true, false, 0.f, 1.f, 3.f, 1.f, 0.f,
                 IVColorSpec{COLOR_TRANSPARENT, COLOR_GRAY, COLOR_WHITE, frameColor,
                             DEFAULT_HLCOLOR, COLOR_TRANSPARENT, COLOR_GRAY, DEFAULT_X2COLOR,
                             DEFAULT_X3COLOR},
                 IText(labelSize, DEFAULT_TEXT_FGCOLOR, kFont, EAlign::Near, EVAlign::Middle, 0.f,
                       DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR),
                 DEFAULT_VALUE_TEXT);
}
// The Mode selector's buttons are framed, the range selectors' are not.
constexpr IVStyle kModeStyle = SelectorStyle(COLOR_GRAY, 30.f);
constexpr IVStyle kRangeStyle = SelectorStyle(COLOR_TRANSPARENT, 24.f);

IRECT Bounds(const layout::Rect& rect)
{
  return IRECT(float(rect.left), float(rect.top), float(rect.right), float(rect.bottom));
}

ITextControl* Readout(const layout::Rect& rect)
{
  return new ITextControl(Bounds(rect), "", kReadoutText, COLOR_TRANSPARENT, false);
}

// A knob in one frame of its bitmap at the rectangle's top-left corner.
IKnobControl* Knob(const layout::Rect& rect, const IBitmap& bitmap, int paramIdx)
{
  const IRECT frame = IRECT::MakeXYWH(float(rect.left), float(rect.top), float(bitmap.FW()),
                                      float(bitmap.FH()));
  return new IKnobControl(frame, bitmap, paramIdx, kValueText);
}

// The four advance sliders take the pointer along 212 units from their left edge.
ISliderControl* AdvanceSlider(const layout::Rect& rect, const IBitmap& handle,
                              const IBitmap& track, int paramIdx)
{
  return new ISliderControl(float(rect.left), float(rect.top), 212.f, handle, track, paramIdx,
                            kHorizontal, 1.0, kValueText);
}

IVRadioButtonControl* Selector(const layout::Rect& rect, int paramIdx,
                               const std::initializer_list<const char*>& options,
                               const IVStyle& style, EDirection direction, float buttonSize)
{
  return new IVRadioButtonControl(Bounds(rect), paramIdx, options, "", style, EVShape::Rectangle,
                                  direction, buttonSize);
}

IBSwitchControl* Switch(const layout::Rect& rect, const IBitmap& bitmap, int paramIdx)
{
  return new IBSwitchControl(float(rect.left), float(rect.top), bitmap, paramIdx);
}

} // namespace

IGraphics* Veltoran::MakeEditorGraphics()
{
  return MakeGraphics(*this, veltoran::config::kEditorWidth, veltoran::config::kEditorHeight,
                      kEditorFPS, 1.f);
}

// The controls in attach order, later ones drawn over earlier ones, at the rectangles of the
// layout that the background is drawn around (EditorLayout.h); each image is loaded right before
// the first control that uses it.
//
// A resource that is missing leaves an empty bitmap, whose frame size is 0 and which draws
// nothing. The layout then stops before it marks itself done: the framework names the file and
// does not open the editor, so the editor-side handlers never meet a half-built editor.
void Veltoran::LayoutEditor(IGraphics* pGraphics)
{
  IGraphics& g = *pGraphics;
  auto load = [&g](const char* name, int frames) { return g.LoadBitmap(name, frames, false, 0); };

  g.AttachBackground("Background.png");
  g.LoadFont(kFont, "Poppins-Medium.ttf");
  g.AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_GRAY, COLOR_GRAY, COLOR_GRAY,
                        float(layout::kCornerHandleSize));

  g.AttachControl(Readout(layout::kHighReadout), kCtrlTagHighDistance);
  g.AttachControl(Readout(layout::kLowReadout), kCtrlTagLowDistance);
  const IBitmap knob = load("Knob.png", 100);
  g.AttachControl(Knob(layout::kFreqKnob, knob, kFreq));
  const IBitmap trimKnob = load("TrimKnob.png", 101);
  g.AttachControl(Knob(layout::kIOTrimKnob, trimKnob, kIOTrim));
  const IBitmap sliderHandle = load("Slider.png", 1);
  const IBitmap sliderTrack = load("SliderBkg.png", 1);
  g.AttachControl(AdvanceSlider(layout::kHighSlider, sliderHandle, sliderTrack, kAheadHigh15));
  g.AttachControl(AdvanceSlider(layout::kHighSlider, sliderHandle, sliderTrack, kAheadHigh50));
  g.AttachControl(AdvanceSlider(layout::kLowSlider, sliderHandle, sliderTrack, kAheadLow15));
  g.AttachControl(AdvanceSlider(layout::kLowSlider, sliderHandle, sliderTrack, kAheadLow50));
  const IBitmap smallKnob = load("smallKnob1.png", 101);
  g.AttachControl(Knob(layout::kLowTrimKnob, smallKnob, kLowTrim));
  g.AttachControl(Knob(layout::kHighTrimKnob, smallKnob, kHighTrim));
  const IBitmap mixKnob = load("MixKnob.png", 100);
  g.AttachControl(Knob(layout::kDryKnob, mixKnob, kDry));
  GetParam(kDry)->SetDisplayText(-60., "-INF");
  g.AttachControl(Knob(layout::kWetKnob, mixKnob, kWet));
  GetParam(kWet)->SetDisplayText(-60., "-INF");
  g.AttachControl(Selector(layout::kModeSelector, kMode, {"Norm", "Mid", "Side", "Left", "Right"},
                           kModeStyle, kHorizontal, 20));
  g.AttachControl(Selector(layout::kHighRange, kHighsRange, {"15mS", "50mS"}, kRangeStyle,
                           kVertical, 12));
  g.AttachControl(Selector(layout::kLowRange, kLowsRange, {"15mS", "50mS"}, kRangeStyle,
                           kVertical, 12));
  const IBitmap bypassButton = load("BypassBtn.png", 2);
  g.AttachControl(Switch(layout::kBypassSwitch, bypassButton, kBypass));
  const IBitmap smallButton = load("SmallBtn.png", 2);
  g.AttachControl(Switch(layout::kLowSolo, smallButton, kSoloL));
  g.AttachControl(Switch(layout::kHighSolo, smallButton, kSoloH));
  const IBitmap button = load("Btn.png", 2);
  g.AttachControl(Switch(layout::kSplitSwitch, button, kSplitBand));
  const IBitmap polarityButton = load("PolBtn.png", 2);
  g.AttachControl(Switch(layout::kLowPol, polarityButton, kPolL));
  g.AttachControl(Switch(layout::kHighPol, polarityButton, kPolH));
  const IBitmap mask = load("Mask.png", 1);
  g.AttachControl(new IBitmapControl(float(layout::kMask.left), float(layout::kMask.top), mask,
                                     kNoParameter, EBlend::Default),
                  kCtrlTagMask);

  if (*g.GetMissingResource())
    return;
  g.mMinScale = 0.67f;
  g.mMaxScale = 1.5f;
  g.mEnableMouseOver = true;
  mLayoutDone = true;
}
