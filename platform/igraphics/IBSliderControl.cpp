/*
 * The constructor sizes the control from the handle bitmap and the track length, and OnResize
 * places the track inside that rectangle. GetHandleBounds moves the handle along the track for the
 * value, and Draw uses it. OnRescale replaces both bitmaps.
 */
#include "IBSliderControl.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

namespace
{

IRECT SliderBounds(float x, float y, float trackLength, const IBitmap& handle, EDirection direction)
{
  // E.g. horizontal at (10, 20) with length 100 and a handle 16 high gives (10, 20, 110, 36).
  return direction == kHorizontal ? IRECT(x, y, x + trackLength, y + float(handle.H()))
                                  : IRECT(x, y, x + float(handle.W()), y + trackLength);
}

} // namespace

IBSliderControl::IBSliderControl(float x, float y, float trackLength, const IBitmap& handleBitmap,
                                 const IBitmap& trackBitmap, int paramIdx, EDirection direction,
                                 double gearing)
  : ISliderControlBase(SliderBounds(x, y, trackLength, handleBitmap, direction), paramIdx,
                       direction, gearing,
                       float(direction == kHorizontal ? handleBitmap.W() : handleBitmap.H()))
  , IBitmapBase(handleBitmap)
  , mTrackBitmap(trackBitmap)
{
}

void IBSliderControl::Draw(IGraphics& g)
{
  if (mTrackBitmap.IsValid())
  {
    const IRECT track = mRECT.GetCentredInside(float(mTrackBitmap.FW()), float(mTrackBitmap.FH()));
    g.DrawBitmap(mTrackBitmap, track, 0, 0, &mBlend);
  }
  g.DrawBitmap(mBitmap, GetHandleBounds(), 1, &mBlend);
}

void IBSliderControl::OnResize()
{
  mTrack = mTrackBitmap.IsValid()
             ? mRECT.GetCentredInside(float(mTrackBitmap.FW()), float(mTrackBitmap.FH()))
             : mRECT;
}

void IBSliderControl::OnRescale()
{
  RescaleBitmap(*GetUI());
  // IBitmapBase rescales only mBitmap, so the track bitmap is found again here.
  mTrackBitmap = GetUI()->GetScaledBitmap(mTrackBitmap);
}

IRECT IBSliderControl::GetHandleBounds(double value) const
{
  if (value < 0.0)
    value = GetValue();
  if (mDirection == kHorizontal)
  {
    // Value 0 puts the handle at the track's left and 1 puts its right edge at the track's right:
    // a track 100 wide, a handle 16 wide and value 0.5 give left + 42.
    const float left = mTrack.L + float(value * (mTrack.W() - mBitmap.W()));
    return IRECT::MakeXYWH(left, mTrack.T, float(mBitmap.FW()), float(mBitmap.FH()));
  }
  // Vertical runs upward: value 1 puts the handle at the top and 0 at the bottom.
  const float top = mTrack.T + float((1.0 - value) * (mTrack.H() - mBitmap.H()));
  return IRECT::MakeXYWH(mTrack.L, top, float(mBitmap.FW()), float(mBitmap.FH()));
}

} // namespace iplug::igraphics
