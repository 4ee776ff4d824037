#include "IKnobControl.h"

#include "IGraphics.h"
#include "ValueLabel.h"

using namespace iplug::igraphics;

namespace
{
constexpr double kKnobGearing = 4.0;
}

IKnobControl::IKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx,
                           const IText& text)
  : IBKnobControl(bounds, bitmap, paramIdx, kVertical, kKnobGearing)
  , mValueRect(veltoran::ValueLabelRect(bounds))
  , mBitmapRect(IRECT::MakeXYWH(bounds.L, bounds.T, float(bitmap.FW()), float(bitmap.FH())))
{
  mText = text;
  // The base keeps its centred frame as the hit rectangle; the label needs the whole rectangle.
  mRECT = bounds;
  mDisablePrompt = false;
}

void IKnobControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  if (mod.A)
    SetValueToDefault(GetValIdxForPos(x, y));
  // Taken after a reset: a drag that follows moves on from the default, not from the value the
  // reset replaced.
  mMouseDragValue = GetValue();
}

void IKnobControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void)mod;
  veltoran::PromptValueEntry(*this, mText, GetValIdxForPos(x, y));
}

void IKnobControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
}

void IKnobControl::Draw(IGraphics& g)
{
  g.DrawBitmap(mBitmap, mBitmapRect, FrameForValue(GetValue()), &mBlend);
  veltoran::DrawValueLabel(g, *this, mValueRect);
}
