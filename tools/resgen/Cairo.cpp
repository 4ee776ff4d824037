/*
 * Creates cairo image surfaces and contexts, reads PNGs through cairo and writes them through
 * libpng. Each constructor checks the status of the object cairo returns and throws
 * std::runtime_error if it failed. WritePng converts cairo's premultiplied ARGB32 pixels into a
 * straight RGBA buffer before handing it to libpng's simplified writer.
 */
#include "Cairo.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace resgen
{

SurfacePtr MakeImageSurface(int width, int height)
{
  // The surface is owned before the check, so it is destroyed when the throw unwinds.
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a " + std::to_string(width) + " x " +
                             std::to_string(height) + " image");
  return surface;
}

ContextPtr MakeContext(cairo_surface_t* surface)
{
  ContextPtr cr(cairo_create(surface));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot draw into an image");
  return cr;
}

SurfacePtr LoadPng(const std::string& path)
{
  SurfacePtr surface(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot read " + path + ": " +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  return surface;
}

// cairo writes an opaque image without its alpha channel; the editor's images are all 8-bit
// RGBA, so libpng writes them from straight (not premultiplied) colour.
void WritePng(cairo_surface_t* surface, const std::string& path)
{
  // Flushing makes pending drawing reach the pixel data read below.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);

  // Casting width first makes the size product in size_t, not int.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  unsigned char* out = rgba.data();
  for (int y = 0; y < height; ++y)
  {
    // Rows are stride bytes apart, which may exceed width * 4. ARGB32 pixels are native 32-bit
    // words, so alpha sits in the top byte on any byte order.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x, out += 4)
    {
      const std::uint32_t argb = row[x];
      const unsigned alpha = argb >> 24;
      for (int channel = 0; channel < 3; ++channel)
      {
        // Channels 0, 1, 2 shift by 16, 8 and 0, giving red, green and blue.
        const unsigned value = (argb >> (16 - 8 * channel)) & 0xff;
        // Undoes premultiplication with rounding: alpha 128 and stored 64 give (16320 + 64) / 128
        // = 128. A fully transparent pixel gets colour 0.
        out[channel] = static_cast<unsigned char>(alpha ? (value * 255 + alpha / 2) / alpha : 0);
      }
      out[3] = static_cast<unsigned char>(alpha);
    }
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 lets libpng take the rows as packed width * 4 bytes.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path + ": " + image.message);
}

} // namespace resgen
