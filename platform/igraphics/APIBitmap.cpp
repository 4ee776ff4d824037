#include "APIBitmap.h"

#include <cairo.h>

#include <map>
#include <utility>

namespace iplug::igraphics
{

namespace
{

using CacheKey = std::pair<std::string, int>;

// Every decoded image that someone still holds, by file and scale. Entries of images already
// freed are dropped at the next look-up of the same key or when the image is freed.
std::map<CacheKey, std::weak_ptr<APIBitmap>>& Cache()
{
  static std::map<CacheKey, std::weak_ptr<APIBitmap>> cache;
  return cache;
}

} // namespace

std::shared_ptr<APIBitmap> APIBitmap::Load(const std::string& path, int scale)
{
  const CacheKey key(path, scale);
  if (auto it = Cache().find(key); it != Cache().end())
  {
    if (std::shared_ptr<APIBitmap> held = it->second.lock())
      return held;
  }

  cairo_surface_t* pSurface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(pSurface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(pSurface);
    return nullptr;
  }
  std::shared_ptr<APIBitmap> image(new APIBitmap(pSurface, path, scale));
  Cache()[key] = image;
  return image;
}

int APIBitmap::NLoaded()
{
  int n = 0;
  for (const auto& entry : Cache())
    n += entry.second.expired() ? 0 : 1;
  return n;
}

APIBitmap::APIBitmap(cairo_surface_t* pSurface, const std::string& path, int scale)
  : mSurface(pSurface)
  , mWidth(cairo_image_surface_get_width(pSurface))
  , mHeight(cairo_image_surface_get_height(pSurface))
  , mScale(scale)
  , mPath(path)
{
}

APIBitmap::~APIBitmap()
{
  cairo_surface_destroy(mSurface);
  // Only the expired entry of this image is removed: a new image for the same key may
  // already have replaced it.
  if (auto it = Cache().find(CacheKey(mPath, mScale));
      it != Cache().end() && it->second.expired())
    Cache().erase(it);
}

} // namespace iplug::igraphics
