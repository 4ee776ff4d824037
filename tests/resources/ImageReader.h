// Reading the pixels of the editor's images as the bundle carries them, alone or composed
// the way the editor draws them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Cairo.h"
#include "ImageTable.h"
#include "EditorLayout.h"

namespace resourcetest
{

// Straight (not premultiplied) colour, 0..1.
struct Pixel
{
  double r, g, b, a;
};

Pixel PixelAt(cairo_surface_t* image, int x, int y);
// Relative luminance of the colour, 0 for black to 1 for white.
double Luminance(const Pixel& pixel);

// The bundle's images, each decoded once.
class BundleImages
{
public:
  // The image at scale 1 or 2.
  cairo_surface_t* Get(const std::string& file, int scale);

  // The background under `area` with one frame of `file` drawn at the area's top-left, as
  // the editor draws a knob or a slider's track; for a track, `handleX` (when not negative)
  // is the handle's left edge in layout units. The result covers `area`, in pixels.
  resgen::SurfacePtr ComposeOverBackground(const veltoran::layout::Rect& area, const std::string& file,
                                           int frame, int scale, double handleX = -1);

private:
  void DrawFrame(cairo_t* cr, const std::string& file, int frame, double x, double y, int scale);

  std::map<std::pair<std::string, int>, resgen::SurfacePtr> mImages;
};

} // namespace resourcetest
