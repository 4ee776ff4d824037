/*
 * Works out a bitmap's size in layout units by dividing the image's pixel size by its scale. One
 * frame is that size split by the frame count, along the side the frames lie on.
 */
#include "IBitmap.h"

#include <algorithm>
#include <utility>

namespace iplug::igraphics
{

IBitmap::IBitmap(std::shared_ptr<APIBitmap> pImage, int nFrames, bool framesAreHorizontal,
                 const char* name)
  : mImage(std::move(pImage))
  , mN(std::max(nFrames, 1))
  , mFramesAreHorizontal(framesAreHorizontal)
  , mName(name ? name : "")
{
  if (mImage)
  {
    mW = mImage->PixelWidth() / mImage->GetScale();
    mH = mImage->PixelHeight() / mImage->GetScale();
  }
  else
  {
    // Without an image the frame count drops to 0, so FW and FH return the whole size, which is 0.
    mN = 0;
  }
}

int IBitmap::FW() const
{
  return mFramesAreHorizontal && mN > 0 ? mW / mN : mW;
}

int IBitmap::FH() const
{
  return !mFramesAreHorizontal && mN > 0 ? mH / mN : mH;
}

} // namespace iplug::igraphics
