#pragma once

#include <cairo.h>

#include <span>
#include <string>
#include <string_view>

#include "FontFace.h"

// Every image the editor loads: its file name, frame count and size at double resolution
// (frames stacked vertically), and the painter that draws one frame of it.

namespace resgen
{

// One frame to draw: the context is scaled and clipped so that (0, 0) to (width, height) is
// the frame in layout units.
struct FrameContext
{
  cairo_t* cr;
  const FontFace& font;
  int frame;  // 0 .. frames - 1
  int frames;
  double width;
  double height;

  // The value a knob shows in this frame: 0 in the first, 1 in the last.
  double Value() const { return frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0; }
};

using FramePainter = void (*)(const FrameContext&);

struct ImageSpec
{
  const char* file;
  int frames;
  int width2x;
  int height2x;
  FramePainter paint;
};

struct PixelSize
{
  int width;
  int height;
};

std::span<const ImageSpec> Images();
// Throws std::invalid_argument for a name that is not in the table.
const ImageSpec& FindImage(std::string_view file);

// The image's pixel size at scale 2 (the table's) or 1 (halved, cut to whole pixels).
PixelSize ImagePixelSize(const ImageSpec& image, int scale);
// One frame's size in layout units: the pixel size over the scale, then the height over the
// frame count, each cut to a whole number.
PixelSize FrameSize(const ImageSpec& image, int scale);
// "Knob@2x.png" for scale 2; the plain file name for scale 1.
std::string ScaledFileName(std::string_view file, int scale);

} // namespace resgen
