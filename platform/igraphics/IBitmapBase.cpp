/*
 * Maps a value to a 1-based frame and finds the bitmap again at a new image scale, for the bitmap
 * controls.
 */
#include "IBitmapBase.h"

#include <algorithm>

#include "IGraphics.h"

namespace iplug::igraphics
{

int IBitmapBase::FrameForValue(double value) const
{
  const int n = std::max(mBitmap.N(), 1);
  // Rounds to the nearest of n frames: with 5 frames, 0.6 gives 1 + int(2.4 + 0.5) = 3.
  const int frame = 1 + static_cast<int>(std::clamp(value, 0.0, 1.0) * (n - 1) + 0.5);
  return std::min(frame, n);
}

void IBitmapBase::RescaleBitmap(IGraphics& g) { mBitmap = g.GetScaledBitmap(mBitmap); }

} // namespace iplug::igraphics
