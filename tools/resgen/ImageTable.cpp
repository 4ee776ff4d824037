/*
 * Holds the fixed table of editor images and the arithmetic that turns its double-resolution sizes
 * into pixel sizes, frame sizes and scaled file names, all with integer division.
 */
#include "ImageTable.h"

#include <stdexcept>

#include "Painters.h"

namespace resgen
{

std::span<const ImageSpec> Images()
{
  // Static storage keeps the returned span valid after the call; frames stack vertically, so each
  // height2x is the frame count times one frame's height (Knob.png: 100 × 160).
  static constexpr ImageSpec kImages[] = {
    {"Background.png", 1, 936, 678, PaintBackground},
    {"Knob.png", 100, 115, 16000, PaintFreqKnob},
    {"TrimKnob.png", 101, 100, 10100, PaintTrimKnob},
    {"Slider.png", 1, 34, 34, PaintSliderHandle},
    {"SliderBkg.png", 1, 428, 62, PaintSliderTrack},
    {"smallKnob1.png", 101, 84, 6262, PaintSmallKnob},
    {"MixKnob.png", 100, 100, 10000, PaintMixKnob},
    {"BypassBtn.png", 2, 59, 118, PaintBypassSwitch},
    {"SmallBtn.png", 2, 34, 68, PaintSoloSwitch},
    {"Btn.png", 2, 42, 84, PaintSplitSwitch},
    {"PolBtn.png", 2, 34, 68, PaintPolaritySwitch},
    {"Mask.png", 1, 686, 224, PaintMask},
  };
  return kImages;
}

const ImageSpec& FindImage(std::string_view file)
{
  // Names compare exactly, and the first match in table order wins.
  for (const ImageSpec& image : Images())
    if (file == image.file)
      return image;
  throw std::invalid_argument("no image named " + std::string(file));
}

PixelSize ImagePixelSize(const ImageSpec& image, int scale)
{
  // Knob.png at scale 1: 115 / 2 = 57 wide, 16000 / 2 = 8000 high.
  return {image.width2x * scale / 2, image.height2x * scale / 2};
}

PixelSize FrameSize(const ImageSpec& image, int scale)
{
  const PixelSize pixels = ImagePixelSize(image, scale);
  // Knob.png at scale 2: 115 / 2 = 57 wide, 16000 / 2 / 100 = 80 high.
  return {pixels.width / scale, pixels.height / scale / image.frames};
}

std::string ScaledFileName(std::string_view file, int scale)
{
  if (scale == 1)
    return std::string(file);
  const auto dot = file.rfind('.');
  const std::string_view base = file.substr(0, dot);
  // A name without a dot takes the suffix at its end: "Knob" becomes "Knob@2x".
  const std::string_view extension = dot == std::string_view::npos ? "" : file.substr(dot);
  return std::string(base) + "@" + std::to_string(scale) + "x" + std::string(extension);
}

} // namespace resgen
