#pragma once

#include "IBitmapBase.h"
#include "ISliderControlBase.h"

namespace iplug::igraphics
{

// A slider drawn from two bitmaps: the track (frame 1, centred in the control) and the handle
// (frame 1) moving along the track for the value.
//
// The rectangle is (x, y, x + trackLength, y + handle height) for a horizontal slider and
// (x, y, x + handle width, y + trackLength) for a vertical one; the handle size is the handle
// bitmap's full width (horizontal) or height (vertical). Once attached, the track is the
// track bitmap's frame centred in the rectangle (the rectangle itself without a track
// bitmap). The hide-cursor-on-drag option is on.
class IBSliderControl : public ISliderControlBase, public IBitmapBase
{
public:
  IBSliderControl(float x, float y, float trackLength, const IBitmap& handleBitmap,
                  const IBitmap& trackBitmap, int paramIdx, EDirection direction = kVertical,
                  double gearing = DEFAULT_GEARING);

  void Draw(IGraphics& g) override;
  void OnResize() override;
  void OnRescale() override;

  // Where the handle's frame lies for a value; a negative value means the current one.
  // Horizontal: left at track left + value x (track width - handle width), top at the
  // track's top. Vertical: left at the track's left, top at track top + (1 - value) x
  // (track height - handle height).
  IRECT GetHandleBounds(double value = -1.0) const;
  const IBitmap& GetTrackBitmap() const { return mTrackBitmap; }

protected:
  IBitmap mTrackBitmap;
};

} // namespace iplug::igraphics
