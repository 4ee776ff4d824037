/*
 * Turns presses and drags into slider values along mTrack, which follows the control's rectangle
 * on resize. A press snaps the value to the pointer; a drag keeps snapping, or with the hidden
 * cursor moves relative to the value stored at the press.
 */
#include "ISliderControlBase.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

ISliderControlBase::ISliderControlBase(const IRECT& bounds, int paramIdx, EDirection direction,
                                       double gearing, float handleSize)
  : IDragControlBase(bounds, paramIdx, direction, gearing)
  , mTrack(bounds)
  , mHandleSize(handleSize)
{
}

void ISliderControlBase::OnResize() { mTrack = mRECT; }

void ISliderControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (mod.R)
  {
    IControl::OnMouseDown(x, y, mod);
    return;
  }
  mMouseDown = true;
  SnapToMouse(x, y);
  mMouseDragValue = GetValue();
  if (mHideCursorOnDrag)
    GetUI()->HideMouseCursor(true, true);
}

void ISliderControlBase::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  if (!mHideCursorOnDrag)
    SnapToMouse(x, y);
  else if (mDirection == kVertical)
    DragBy(dY, -mTrack.H(), mod);
  else
    DragBy(dX, mTrack.W() - mHandleSize, mod);
}

void ISliderControlBase::SnapToMouse(float x, float y)
{
  const bool vertical = mDirection == kVertical;
  const double length = (vertical ? mTrack.H() : mTrack.W()) - mHandleSize;
  if (length <= 0.0)
    return;
  // Measured from the handle's middle at the track's start (its bottom when vertical): with L 0,
  // width 110 and handle 10, x 55 gives 50 / 100 = 0.5.
  const double offset = vertical ? mTrack.B - 0.5 * mHandleSize - y : x - mTrack.L - 0.5 * mHandleSize;
  SetValueFromUserInput(offset / length);
}

} // namespace iplug::igraphics
