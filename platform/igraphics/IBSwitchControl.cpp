/*
 * A bitmap switch whose stored value steps through N evenly spaced states on each press or double
 * click, wrapping to 0, and is sent; the drawn frame follows the value.
 */
#include "IBSwitchControl.h"

#include <algorithm>
#include <cmath>

#include "IGraphics.h"

namespace iplug::igraphics
{

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
  : IControl(IRECT::MakeXYWH(x, y, float(bitmap.FW()), float(bitmap.FH())), paramIdx)
  , IBitmapBase(bitmap)
{
}

void IBSwitchControl::Draw(IGraphics& g)
{
  g.DrawBitmap(mBitmap, mRECT, FrameForValue(GetValue()), &mBlend);
}

void IBSwitchControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
  // At least 2 states, so a one-frame bitmap still toggles 0 and 1 and the division never is by 0.
  // E.g. with 3 frames, 0.5 is state 1 and becomes 1.0, then 0.
  const int nStates = std::max(mBitmap.N(), 2);
  const int state = static_cast<int>(std::lround(GetValue() * (nStates - 1)));
  SetValue(double((state + 1) % nStates) / (nStates - 1));
  SetDirty(true);
}

void IBSwitchControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  OnMouseDown(x, y, mod);
}

void IBSwitchControl::OnRescale() { RescaleBitmap(*GetUI()); }

} // namespace iplug::igraphics
