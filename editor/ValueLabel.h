#pragma once

#include "IControl.h"

// What the editor's knobs and sliders share: the value label written along their bottom edge,
// and the size of the text that their value entry opens with.

namespace veltoran
{

// The strip of a value label: the control's left and right, from 18 above its bottom edge to 4
// below it (the context's clipping keeps only what lies within 0.75 of the rectangle).
iplug::igraphics::IRECT ValueLabelRect(const iplug::igraphics::IRECT& bounds);

// The bound parameter's display text and label ("-7.5 mS", "-INF dB") in the control's text
// style, at full strength also while the control is disabled. Nothing for an empty text.
void DrawValueLabel(iplug::igraphics::IGraphics& g, const iplug::igraphics::IControl& control,
                    const iplug::igraphics::IRECT& valueRect);

// Opens the value entry for the control, whose text style is text: the entry copies the style
// as it opens, at the label's size in the VST3 build and 1.25 times it in the AAX build.
void PromptValueEntry(iplug::igraphics::IControl& control, iplug::igraphics::IText& text,
                      int valIdx);

} // namespace veltoran
