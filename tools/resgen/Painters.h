#pragma once

#include <vector>

#include "Design.h"
#include "Drawing.h"
#include "ImageTable.h"

// The painters of the image table, one per image, each drawing one frame in layout units.

namespace resgen
{

void PaintBackground(const FrameContext& frame);
void PaintMask(const FrameContext& frame);

void PaintFreqKnob(const FrameContext& frame);
void PaintTrimKnob(const FrameContext& frame);
void PaintMixKnob(const FrameContext& frame);
void PaintSmallKnob(const FrameContext& frame);

void PaintSliderTrack(const FrameContext& frame);
void PaintSliderHandle(const FrameContext& frame);

void PaintSplitSwitch(const FrameContext& frame);
void PaintSoloSwitch(const FrameContext& frame);
void PaintBypassSwitch(const FrameContext& frame);
void PaintPolaritySwitch(const FrameContext& frame);

struct BackgroundLabel
{
  TextPlacement placement;
  design::Colour colour;
};

// The texts written into the background: control names, band headings, the product name.
const std::vector<BackgroundLabel>& BackgroundLabels();

} // namespace resgen
