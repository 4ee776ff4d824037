#include "APIBitmap.h"

#include <cairo.h>

#include <cstring>
#include <map>
#include <tuple>

namespace iplug::igraphics
{

namespace
{

// A file is keyed by its path with no resource; an embedded image by its resource, which no
// file shares.
using CacheKey = std::tuple<const EmbeddedResource*, std::string, int>;

// Every decoded image that someone still holds. Entries of images already freed are dropped at
// the next look-up of the same key or when the image is freed.
std::map<CacheKey, std::weak_ptr<APIBitmap>>& Cache()
{
  static std::map<CacheKey, std::weak_ptr<APIBitmap>> cache;
  return cache;
}

// Hands cairo's PNG decoder the bytes of an embedded resource.
struct ByteSource
{
  const unsigned char* next;
  const unsigned char* end;

  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length)
  {
    auto* source = static_cast<ByteSource*>(closure);
    if (static_cast<std::size_t>(source->end - source->next) < length)
      return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->next, length);
    source->next += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

} // namespace

template <class Decode>
std::shared_ptr<APIBitmap> APIBitmap::LoadShared(const std::string& path,
                                                 const EmbeddedResource* pEmbedded, int scale,
                                                 Decode decode)
{
  const CacheKey key(pEmbedded, path, scale);
  if (auto it = Cache().find(key); it != Cache().end())
  {
    if (std::shared_ptr<APIBitmap> held = it->second.lock())
      return held;
  }

  cairo_surface_t* pSurface = decode();
  if (cairo_surface_status(pSurface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(pSurface);
    return nullptr;
  }
  std::shared_ptr<APIBitmap> image(new APIBitmap(pSurface, path, pEmbedded, scale));
  Cache()[key] = image;
  return image;
}

std::shared_ptr<APIBitmap> APIBitmap::Load(const std::string& path, int scale)
{
  return LoadShared(path, nullptr, scale,
                    [&path] { return cairo_image_surface_create_from_png(path.c_str()); });
}

std::shared_ptr<APIBitmap> APIBitmap::Load(const EmbeddedResource& resource, int scale)
{
  return LoadShared(resource.name, &resource, scale, [&resource] {
    ByteSource source{resource.data, resource.data + resource.size};
    return cairo_image_surface_create_from_png_stream(ByteSource::Read, &source);
  });
}

cairo_surface_t* APIBitmap::GetHalfSurface() const
{
  if (!mHalfSurface)
  {
    mHalfSurface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (mWidth + 1) / 2, (mHeight + 1) / 2);
    cairo_t* cr = cairo_create(mHalfSurface);
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, mSurface, 0, 0);
    // At exactly half the size, bilinear sampling meets the middle of each 2 x 2 block.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  return mHalfSurface;
}

int APIBitmap::NLoaded()
{
  int n = 0;
  for (const auto& entry : Cache())
    n += entry.second.expired() ? 0 : 1;
  return n;
}

APIBitmap::APIBitmap(cairo_surface_t* pSurface, const std::string& path,
                     const EmbeddedResource* pEmbedded, int scale)
  : mSurface(pSurface)
  , mWidth(cairo_image_surface_get_width(pSurface))
  , mHeight(cairo_image_surface_get_height(pSurface))
  , mScale(scale)
  , mPath(path)
  , mEmbedded(pEmbedded)
{
}

APIBitmap::~APIBitmap()
{
  cairo_surface_destroy(mSurface);
  if (mHalfSurface)
    cairo_surface_destroy(mHalfSurface);
  // Only the expired entry of this image is removed: a new image for the same key may
  // already have replaced it.
  if (auto it = Cache().find(CacheKey(mEmbedded, mPath, mScale));
      it != Cache().end() && it->second.expired())
    Cache().erase(it);
}

} // namespace iplug::igraphics
