#pragma once

#include "IBitmap.h"

namespace iplug::igraphics
{

class IGraphics;

// What the bitmap controls share: the bitmap they draw, the frame for a value, and finding
// the bitmap again when the context's image scale changes.
class IBitmapBase
{
public:
  explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}

  const IBitmap& GetBitmap() const { return mBitmap; }

protected:
  // Frame 1 to N() for a normalised value: the nearest of the N evenly spaced frames.
  int FrameForValue(double value) const;
  // Replaces the bitmap by the same image found at g's current image scale.
  void RescaleBitmap(IGraphics& g);

  IBitmap mBitmap;
};

} // namespace iplug::igraphics
