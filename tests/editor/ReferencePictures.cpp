/*
 * Reads two PNG files through cairo into premultiplied 32-bit pixel arrays and compares them
 * channel by channel. Read converts one file and ReadPair reads both, refusing a pair whose sizes
 * differ, and both public functions start from that pair. ComparePictures counts the pixels whose
 * largest channel difference exceeds the tolerance and keeps the largest difference seen.
 * WriteDifferencePicture paints those same pixels red over a lightened grey copy of the reference
 * and saves the result as a PNG.
 */
#include "ReferencePictures.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace editortest
{

namespace
{

// Premultiplied 0xAARRGGBB, row by row; an opaque PNG (read without alpha) has alpha 0xFF.
struct Picture
{
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

std::optional<Picture> Read(const std::string& path)
{
  // On a missing or broken file cairo hands back a surface in an error state rather than null, so
  // the status check below decides, and the surface is destroyed in either case.
  cairo_surface_t* pImage = cairo_image_surface_create_from_png(path.c_str());
  std::optional<Picture> picture;
  if (cairo_surface_status(pImage) == CAIRO_STATUS_SUCCESS)
  {
    picture.emplace();
    picture->width = cairo_image_surface_get_width(pImage);
    picture->height = cairo_image_surface_get_height(pImage);
    // An RGB24 surface leaves the top byte undefined, so it is forced to 0xFF; otherwise an opaque
    // PNG would differ in alpha from the same picture saved with an alpha channel.
    const bool opaque = cairo_image_surface_get_format(pImage) == CAIRO_FORMAT_RGB24;
    const unsigned char* pData = cairo_image_surface_get_data(pImage);
    const int stride = cairo_image_surface_get_stride(pImage);
    for (int y = 0; y < picture->height; ++y)
    {
      // The stride can be wider than width times four, so each row is found from the stride and
      // not from the width.
      const auto* pRow = reinterpret_cast<const std::uint32_t*>(pData + std::size_t(y) * stride);
      for (int x = 0; x < picture->width; ++x)
        picture->pixels.push_back(opaque ? pRow[x] | 0xFF000000u : pRow[x]);
    }
  }
  cairo_surface_destroy(pImage);
  return picture;
}

// The largest difference of one channel between two pixels.
int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
  int largest = 0;
  // Alpha is compared too. For example, 0xFF102030 against 0xFF1A2030 differ only in red, 0x10
  // against 0x1A, giving 10.
  for (int shift : {0, 8, 16, 24})
    largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return largest;
}

struct PicturePair
{
  Picture actual;
  Picture reference;
};

std::optional<PicturePair> ReadPair(const std::string& actualPath,
                                    const std::string& referencePath)
{
  std::optional<Picture> actual = Read(actualPath);
  std::optional<Picture> reference = Read(referencePath);
  // Refusing unequal sizes lets both callers index the two pixel arrays with one index, without
  // bounds checks.
  if (!actual || !reference || actual->width != reference->width ||
      actual->height != reference->height)
    return std::nullopt;
  return PicturePair{std::move(*actual), std::move(*reference)};
}

} // namespace

std::optional<PictureDifference> ComparePictures(const std::string& actualPath,
                                                 const std::string& referencePath,
                                                 int tolerance)
{
  const std::optional<PicturePair> pair = ReadPair(actualPath, referencePath);
  if (!pair)
    return std::nullopt;
  PictureDifference difference;
  difference.pixels = pair->actual.pixels.size();
  for (std::size_t i = 0; i < pair->actual.pixels.size(); ++i)
  {
    const int channel = ChannelDifference(pair->actual.pixels[i], pair->reference.pixels[i]);
    difference.largest = std::max(difference.largest, channel);
    // The comparison adds 1 or 0. A difference equal to the tolerance counts as matching, so at
    // tolerance 16 a difference of 16 is not counted.
    difference.count += channel > tolerance;
  }
  return difference;
}

bool WriteDifferencePicture(const std::string& actualPath, const std::string& referencePath,
                            int tolerance, const std::string& outPath)
{
  const std::optional<PicturePair> pair = ReadPair(actualPath, referencePath);
  if (!pair)
    return false;
  const int width = pair->reference.width;
  const int height = pair->reference.height;
  // The output carries no alpha channel, so every pixel written below is opaque.
  cairo_surface_t* pOut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* pData = cairo_image_surface_get_data(pOut);
  const int stride = cairo_image_surface_get_stride(pOut);
  for (int y = 0; y < height; ++y)
  {
    auto* pRow = reinterpret_cast<std::uint32_t*>(pData + std::size_t(y) * stride);
    for (int x = 0; x < width; ++x)
    {
      const std::size_t i = std::size_t(y) * width + x;
      const std::uint32_t reference = pair->reference.pixels[i];
      if (ChannelDifference(pair->actual.pixels[i], reference) > tolerance)
      {
        pRow[x] = 0xFF0000u;
        continue;
      }
      // Dividing the RGB sum by 6 and adding 96 maps black to 96 and white to 765/6 + 96 = 223.
      // Matching pixels therefore stay a light, never saturated grey, which sets off the red.
      const std::uint32_t grey =
        (((reference >> 16) & 0xFF) + ((reference >> 8) & 0xFF) + (reference & 0xFF)) / 6 + 96;
      pRow[x] = grey << 16 | grey << 8 | grey;
    }
  }
  // Cairo must be told that its pixel data was written directly before it saves the surface.
  cairo_surface_mark_dirty(pOut);
  const bool written = cairo_surface_write_to_png(pOut, outPath.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(pOut);
  return written;
}

} // namespace editortest
