#include "RenderImage.h"

namespace resgen
{

SurfacePtr RenderImage(const ImageSpec& image, int scale, const FontFace& font)
{
  const PixelSize pixels = ImagePixelSize(image, scale);
  // The design's frame in layout units is the one at double resolution, the finer of the two.
  const PixelSize frameSize = FrameSize(image, 2);
  const int pitch = pixels.height / image.frames;

  SurfacePtr surface = MakeImageSurface(pixels.width, pixels.height);
  ContextPtr cr = MakeContext(surface.get());
  for (int frame = 0; frame < image.frames; ++frame)
  {
    cairo_save(cr.get());
    cairo_translate(cr.get(), 0, frame * pitch);
    cairo_rectangle(cr.get(), 0, 0, pixels.width, pitch);
    cairo_clip(cr.get());
    cairo_scale(cr.get(), scale, scale);
    image.paint({cr.get(), font, frame, image.frames, static_cast<double>(frameSize.width),
                 static_cast<double>(frameSize.height)});
    cairo_restore(cr.get());
  }
  cairo_surface_flush(surface.get());
  return surface;
}

} // namespace resgen
