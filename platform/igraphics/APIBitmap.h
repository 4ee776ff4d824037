#pragma once

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics
{

// One decoded image file: a cairo image surface (ARGB32, premultiplied) and the scale at
// which the file was found (2 for a "@2x" file).
//
// Decoded images are shared: Load hands out the image already decoded for the same file and
// scale while anyone still holds it, so several editors of one process decode each file once.
// The image is freed with its last holder. User-interface thread only, like all drawing; the
// editors of several plug-in instances share it on that thread.
class APIBitmap
{
public:
  // The shared image of the PNG file at path found at scale, decoded on first use; nullptr
  // when the file cannot be read as a PNG.
  static std::shared_ptr<APIBitmap> Load(const std::string& path, int scale);
  // How many decoded images are held at the moment.
  static int NLoaded();

  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;
  ~APIBitmap();

  cairo_surface_t* GetSurface() const { return mSurface; }
  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  int GetScale() const { return mScale; }
  const std::string& GetPath() const { return mPath; }

private:
  APIBitmap(cairo_surface_t* pSurface, const std::string& path, int scale);

  cairo_surface_t* mSurface;
  int mWidth;
  int mHeight;
  int mScale;
  std::string mPath;
};

} // namespace iplug::igraphics
