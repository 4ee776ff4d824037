/*
 * Keeps one ARGB32 cairo image surface that the context draws into between BeginFrame and
 * EndFrame, and makes it again only when the pixel size changes. EndFrame counts frames and keeps
 * the changed rectangles, and cursor calls only record their values. GetPixel and WritePNG read
 * the same surface back for the caller.
 */
#include "HeadlessBackend.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace iplug::igraphics
{

namespace
{

// A scale outside the open range 0 to 100 falls back to 1, and so does NaN, since every comparison
// with NaN is false.
float UsableScreenScale(float scale) { return scale > 0.f && scale < 100.f ? scale : 1.f; }

} // namespace

HeadlessBackend::HeadlessBackend(float screenScale)
  : mScreenScale(UsableScreenScale(screenScale))
{
}

void HeadlessBackend::SetScreenScale(float scale) { mScreenScale = UsableScreenScale(scale); }

HeadlessBackend::~HeadlessBackend()
{
  if (mSurface)
    cairo_surface_destroy(mSurface);
}

void HeadlessBackend::SetSize(int pixelWidth, int pixelHeight)
{
  // A zero or negative size is raised to 1 pixel, so a surface always exists after SetSize.
  pixelWidth = std::max(pixelWidth, 1);
  pixelHeight = std::max(pixelHeight, 1);
  // The same size keeps the existing surface and with it what was drawn; a new size starts from a
  // fresh, cleared surface.
  if (mSurface && pixelWidth == mWidth && pixelHeight == mHeight)
    return;
  if (mSurface)
    cairo_surface_destroy(mSurface);
  mWidth = pixelWidth;
  mHeight = pixelHeight;
  mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight);
}

cairo_surface_t* HeadlessBackend::BeginFrame() { return mSurface; }

void HeadlessBackend::EndFrame(const std::vector<IRECT>& pixelRects)
{
  cairo_surface_flush(mSurface);
  mLastFrameRects = pixelRects;
  ++mNFrames;
}

void HeadlessBackend::MoveCursor(float pixelX, float pixelY)
{
  mCursorX = pixelX;
  mCursorY = pixelY;
}

IColor HeadlessBackend::GetPixel(int x, int y) const
{
  if (!mSurface || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    return COLOR_TRANSPARENT;
  cairo_surface_flush(mSurface);
  const unsigned char* pData = cairo_image_surface_get_data(mSurface);
  const int stride = cairo_image_surface_get_stride(mSurface);
  // ARGB32 holds each pixel as a native-endian 32-bit word with alpha in the top byte; rows are
  // stride bytes apart, which can exceed 4 x width.
  const uint32_t pixel = *reinterpret_cast<const uint32_t*>(pData + y * stride + 4 * x);
  const int a = static_cast<int>(pixel >> 24);
  // A fully transparent pixel has no colour left to recover, and returning here avoids dividing by
  // zero.
  if (a == 0)
    return COLOR_TRANSPARENT;
  // cairo keeps channels premultiplied by alpha; this divides them back out with rounding, e.g.
  // alpha 128 and stored red 64 give (64 x 255 + 64) / 128 = 128.
  auto unpremultiply = [a](uint32_t channel) {
    return static_cast<int>((channel * 255 + static_cast<uint32_t>(a) / 2) / static_cast<uint32_t>(a));
  };
  return IColor(a, unpremultiply((pixel >> 16) & 0xFF), unpremultiply((pixel >> 8) & 0xFF),
                unpremultiply(pixel & 0xFF));
}

bool HeadlessBackend::WritePNG(const std::string& path) const
{
  return mSurface && cairo_surface_write_to_png(mSurface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace iplug::igraphics
