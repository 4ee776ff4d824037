/*
 * A knob whose rectangle shrinks to one bitmap frame centred in the given one; Draw shows the
 * frame nearest the value, and OnRescale swaps in the bitmap found at the new scale.
 */
#include "IBKnobControl.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

IBKnobControl::IBKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx,
                             EDirection direction, double gearing)
  : IKnobControlBase(bounds.GetCentredInside(float(bitmap.FW()), float(bitmap.FH())), paramIdx,
                     direction, gearing)
  , IBitmapBase(bitmap)
{
}

void IBKnobControl::Draw(IGraphics& g)
{
  g.DrawBitmap(mBitmap, mRECT, FrameForValue(GetValue()), &mBlend);
}

void IBKnobControl::OnRescale() { RescaleBitmap(*GetUI()); }

} // namespace iplug::igraphics
