#pragma once

#include <memory>
#include <string>

#include "APIBitmap.h"

namespace iplug::igraphics
{

// An image with its frames, as controls hold it: the shared decoded image, its size in
// layout units (the pixel size divided by the scale the file was found at, each cut to a
// whole number), the number of frames and whether they lie side by side or stacked, and the
// name it was loaded by (so that it can be found again at another scale).
//
// An empty bitmap (a resource that was not found) has no image, zero sizes and zero frames.
class IBitmap
{
public:
  IBitmap() = default;
  IBitmap(std::shared_ptr<APIBitmap> pImage, int nFrames, bool framesAreHorizontal,
          const char* name);

  bool IsValid() const { return mImage != nullptr; }
  const APIBitmap* GetAPIBitmap() const { return mImage.get(); }
  // Width and height of the whole image in layout units.
  int W() const { return mW; }
  int H() const { return mH; }
  // Number of frames.
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  // One frame's width and height in layout units (whole numbers).
  int FW() const;
  int FH() const;
  // The scale the image file was found at; 0 for an empty bitmap.
  int GetScale() const { return mImage ? mImage->GetScale() : 0; }
  const std::string& GetResourceName() const { return mName; }

private:
  std::shared_ptr<APIBitmap> mImage;
  int mW = 0;
  int mH = 0;
  int mN = 0;
  bool mFramesAreHorizontal = false;
  std::string mName;
};

} // namespace iplug::igraphics
