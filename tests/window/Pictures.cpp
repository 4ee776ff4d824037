/*
 * Reads a PNG through cairo into the 0xRRGGBB rows that the window tests compare, and compares two
 * such pictures channel by channel. ComparePictures counts each pixel at most once, and it gives
 * up early when the sizes differ.
 */
#include "Pictures.h"

#include <cairo.h>

#include <cstdlib>

vst3host::X11Image ReadPng(const std::string& path)
{
  vst3host::X11Image picture;
  cairo_surface_t* pImage = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(pImage) == CAIRO_STATUS_SUCCESS)
  {
    picture.width = cairo_image_surface_get_width(pImage);
    picture.height = cairo_image_surface_get_height(pImage);
    const unsigned char* pData = cairo_image_surface_get_data(pImage);
    const int stride = cairo_image_surface_get_stride(pImage);
    for (int y = 0; y < picture.height; ++y)
    {
      // Premultiplied: each channel is already its value over black.
      const auto* pRow = reinterpret_cast<const uint32_t*>(pData + size_t(y) * stride);
      for (int x = 0; x < picture.width; ++x)
        picture.pixels.push_back(pRow[x] & 0xFFFFFF);
    }
  }
  // Runs on the error path too, because cairo returns an error surface rather than null.
  cairo_surface_destroy(pImage);
  return picture;
}

std::optional<PixelDifferences> ComparePictures(const vst3host::X11Image& a,
                                                const vst3host::X11Image& b, int tolerance)
{
  if (a.width != b.width || a.height != b.height)
    return std::nullopt;
  PixelDifferences differences;
  for (size_t i = 0; i < a.pixels.size(); ++i)
  {
    // The shifts pick blue, green and red, in that order.
    for (int shift : {0, 8, 16})
    {
      const int delta = int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF);
      if (std::abs(delta) > tolerance)
      {
        // The first index is kept only while the count is still zero. The break stops further
        // channels from counting the same pixel again. With a tolerance of 2, channels of 0x10 and
        // 0x13 differ by 3, so the pixel counts.
        differences.first = differences.count++ == 0 ? i : differences.first;
        break;
      }
    }
  }
  return differences;
}
