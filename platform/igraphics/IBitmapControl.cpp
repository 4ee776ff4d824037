/*
 * A control sized to one bitmap frame at (x, y) that draws the frame for its value with the given
 * blend method; OnRescale swaps in the bitmap at the new scale.
 */
#include "IBitmapControl.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

IBitmapControl::IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx, EBlend blend)
  : IControl(IRECT::MakeXYWH(x, y, float(bitmap.FW()), float(bitmap.FH())), paramIdx)
  , IBitmapBase(bitmap)
{
  // This replaces the whole blend, so the weight is 1.
  mBlend = IBlend(blend);
}

void IBitmapControl::Draw(IGraphics& g)
{
  g.DrawBitmap(mBitmap, mRECT, FrameForValue(GetValue()), &mBlend);
}

void IBitmapControl::OnRescale() { RescaleBitmap(*GetUI()); }

} // namespace iplug::igraphics
