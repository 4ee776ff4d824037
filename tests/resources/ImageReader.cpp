/*
 * Loads the bundle's PNGs into a per-object cache and reads them back pixel by pixel, turning
 * cairo's premultiplied words into straight colour and computing relative luminance.
 * BundleImages::Get decodes each (file, scale) pair once. DrawFrame and ComposeOverBackground
 * build on Get: they paint the background and then one frame of a strip into a new surface
 * covering a control's rectangle, so tests can inspect the pixels the editor would show there.
 */
#include "ImageReader.h"

#include <cmath>

namespace resourcetest
{

// Flushes pending drawing before reading raw memory, reads one native-endian 32-bit ARGB word and
// divides each colour by alpha; 0x80400000 gives a ≈ 0.502 and r = 64/255/0.502 ≈ 0.5. A fully
// transparent pixel returns zeros, which avoids dividing by zero.
Pixel PixelAt(cairo_surface_t* image, int x, int y)
{
  cairo_surface_flush(image);
  const unsigned char* row =
    cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
  const double a = (argb >> 24) / 255.0;
  if (a == 0)
    return {0, 0, 0, 0};
  return {((argb >> 16) & 0xff) / 255.0 / a, ((argb >> 8) & 0xff) / 255.0 / a,
          (argb & 0xff) / 255.0 / a, a};
}

double Luminance(const Pixel& pixel)
{
  // sRGB decoding to linear light followed by the Rec. 709 weights; a mid grey of 0.5 decodes to
  // about 0.214.
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(pixel.r) + 0.7152 * linear(pixel.g) + 0.0722 * linear(pixel.b);
}

cairo_surface_t* BundleImages::Get(const std::string& file, int scale)
{
  // The map keeps ownership of each surface, so returned pointers stay valid as long as this
  // object lives.
  auto found = mImages.find({file, scale});
  if (found == mImages.end())
    found = mImages
              .emplace(std::pair{file, scale},
                       resgen::LoadPng(std::string(VELTORAN_BUNDLE_RESOURCES) + "/" +
                                       resgen::ScaledFileName(file, scale)))
              .first;
  return found->second.get();
}

void BundleImages::DrawFrame(cairo_t* cr, const std::string& file, int frame, double x, double y,
                             int scale)
{
  const resgen::ImageSpec& spec = resgen::FindImage(file);
  cairo_surface_t* image = Get(file, scale);
  // Pitch is the pixel rows per frame, while the clip uses the table's frame size at this scale.
  const int pitch = cairo_image_surface_get_height(image) / spec.frames;
  const resgen::PixelSize size = resgen::FrameSize(spec, scale);
  cairo_save(cr);
  cairo_rectangle(cr, x * scale, y * scale, size.width * scale, size.height * scale);
  cairo_clip(cr);
  // Shifting the source up by frame * pitch rows brings the wanted frame under the clip.
  cairo_set_source_surface(cr, image, x * scale, y * scale - frame * pitch);
  cairo_paint(cr);
  cairo_restore(cr);
}

resgen::SurfacePtr BundleImages::ComposeOverBackground(const veltoran::layout::Rect& area,
                                                       const std::string& file, int frame,
                                                       int scale, double handleX)
{
  resgen::SurfacePtr result = resgen::MakeImageSurface(static_cast<int>(area.Width() * scale),
                                                       static_cast<int>(area.Height() * scale));
  resgen::ContextPtr cr = resgen::MakeContext(result.get());
  // The background and frame are drawn in whole-image pixel coordinates, and this shift puts the
  // area's corner at the result's origin.
  cairo_translate(cr.get(), -area.left * scale, -area.top * scale);
  cairo_set_source_surface(cr.get(), Get("Background.png", scale), 0, 0);
  cairo_paint(cr.get());
  DrawFrame(cr.get(), file, frame, area.left, area.top, scale);
  // The handle is painted after the track so that it sits on top.
  if (handleX >= 0)
    DrawFrame(cr.get(), "Slider.png", 0, handleX, area.top, scale);
  return result;
}

} // namespace resourcetest
