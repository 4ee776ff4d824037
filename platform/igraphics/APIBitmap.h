#pragma once

#include <memory>
#include <string>

#include "EmbeddedResource.h"

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics
{

// One decoded image: a cairo image surface (ARGB32, premultiplied) and the scale at which the
// image was found (2 for a "@2x" file), decoded from a PNG file or from a PNG embedded in the
// module.
//
// Decoded images are shared: Load hands out the image already decoded for the same file (or
// embedded resource) and scale while anyone still holds it, so several editors of one process
// decode each image once. A file and an embedded resource are never taken for one another,
// whatever their names. The image is freed with its last holder. User-interface thread only,
// like all drawing; the editors of several plug-in instances share it on that thread.
class APIBitmap
{
public:
  // The shared image of the PNG file at path found at scale, decoded on first use; nullptr
  // when the file cannot be read as a PNG.
  static std::shared_ptr<APIBitmap> Load(const std::string& path, int scale);
  // The shared image of the embedded PNG found at scale, decoded from memory on first use;
  // nullptr when the bytes are no PNG.
  static std::shared_ptr<APIBitmap> Load(const EmbeddedResource& resource, int scale);
  // How many decoded images are held at the moment.
  static int NLoaded();

  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;
  ~APIBitmap();

  cairo_surface_t* GetSurface() const { return mSurface; }
  // The image at half its resolution, each pixel the mean of a 2 x 2 block (an odd last row or
  // column repeated), made on first use: what the image is drawn from when it is shrunk to less
  // than half its size.
  cairo_surface_t* GetHalfSurface() const;
  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  int GetScale() const { return mScale; }
  // The file's path, or the embedded resource's name ("KNOB@2X.PNG").
  const std::string& GetPath() const { return mPath; }
  // The embedded resource the image was decoded from; nullptr for a file.
  const EmbeddedResource* GetEmbeddedResource() const { return mEmbedded; }

private:
  APIBitmap(cairo_surface_t* pSurface, const std::string& path, const EmbeddedResource* pEmbedded,
            int scale);
  // The image held for (pEmbedded, path, scale), else the one decode() makes, which is then
  // shared; nullptr when decode fails.
  template <class Decode>
  static std::shared_ptr<APIBitmap> LoadShared(const std::string& path,
                                               const EmbeddedResource* pEmbedded, int scale,
                                               Decode decode);

  cairo_surface_t* mSurface;
  mutable cairo_surface_t* mHalfSurface = nullptr;
  int mWidth;
  int mHeight;
  int mScale;
  std::string mPath;
  const EmbeddedResource* mEmbedded;
};

} // namespace iplug::igraphics
