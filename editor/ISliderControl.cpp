/*
 * Fits the framework's bitmap slider to the editor. The constructor sizes the control to the track
 * image, a press only records the starting value, a release resends the value, a double click
 * opens the shared value entry, and drawing adds the value label.
 */
#include "ISliderControl.h"

#include "IGraphics.h"
#include "ValueLabel.h"

using namespace iplug::igraphics;

ISliderControl::ISliderControl(float x, float y, float trackLength, const IBitmap& handleBitmap,
                               const IBitmap& trackBitmap, int paramIdx, EDirection direction,
                               double gearing, const IText& text)
  : IBSliderControl(x, y, trackLength, handleBitmap, trackBitmap, paramIdx, direction, gearing)
{
  mText = text;
  // This must be set before the label strip below, which is taken from this rectangle.
  mRECT = IRECT::MakeXYWH(x, y, float(trackBitmap.FW()), float(trackBitmap.FH()));
  mValueRect = veltoran::ValueLabelRect(mRECT);
  mDisablePrompt = false;
  mIgnoreMouse = false;
}

void ISliderControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  if (mod.A)
    SetValueToDefault(GetValIdxForPos(x, y));
  mMouseDragValue = GetValue();
}

void ISliderControl::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  IBSliderControl::OnMouseUp(x, y, mod);
  // The value once more, so that a host that missed a step of the drag ends on the last one.
  SetDirty(true, kNoValIdx);
}

void ISliderControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void)mod;
  veltoran::PromptValueEntry(*this, mText, GetValIdxForPos(x, y));
}

void ISliderControl::Draw(IGraphics& g)
{
  // The base draws the track and handle first, so the label is painted over them.
  IBSliderControl::Draw(g);
  veltoran::DrawValueLabel(g, *this, mValueRect);
}
