#pragma once

#include "IText.h"
#include "IVColorSpec.h"

namespace iplug::igraphics
{

// The look of a vector control, fields in the framework's order.
struct IVStyle
{
  bool hideCursor = true;     // hide the pointer while dragging the control
  bool showLabel = true;      // draw the control's label
  bool showValue = true;      // draw the control's values (a radio button row's option texts)
  bool drawFrame = true;      // outline each shape in the frame colour
  bool drawShadows = true;    // a shadow in the shadow colour, offset down and right
  bool emboss = false;        // not drawn by the framework's controls
  float roundness = 0.f;      // 0 square corners .. 1 fully rounded
  float frameThickness = 1.f; // layout units
  float shadowOffset = 3.f;   // layout units
  float widgetFrac = 1.f;     // share of the shape inside its cell, 0..1
  float angle = 0.f;          // not drawn by the framework's controls
  IVColorSpec colorSpec = DEFAULT_COLOR_SPEC;
  IText labelText = DEFAULT_LABEL_TEXT;
  IText valueText = DEFAULT_VALUE_TEXT;

  constexpr IVStyle() = default;
  constexpr IVStyle(bool hideCursor_, bool showLabel_, bool showValue_, bool drawFrame_,
                    bool drawShadows_, bool emboss_, float roundness_, float frameThickness_,
                    float shadowOffset_, float widgetFrac_, float angle_,
                    const IVColorSpec& colorSpec_, const IText& labelText_,
                    const IText& valueText_)
    : hideCursor(hideCursor_)
    , showLabel(showLabel_)
    , showValue(showValue_)
    , drawFrame(drawFrame_)
    , drawShadows(drawShadows_)
    , emboss(emboss_)
    , roundness(roundness_)
    , frameThickness(frameThickness_)
    , shadowOffset(shadowOffset_)
    , widgetFrac(widgetFrac_)
    , angle(angle_)
    , colorSpec(colorSpec_)
    , labelText(labelText_)
    , valueText(valueText_)
  {
  }
};

constexpr IVStyle DEFAULT_STYLE;

} // namespace iplug::igraphics
