#include "ISliderControlBase.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

ISliderControlBase::ISliderControlBase(const IRECT& bounds, int paramIdx, EDirection direction,
                                       double gearing, float handleSize)
  : IControl(bounds, paramIdx)
  , mTrack(bounds)
  , mDirection(direction)
  , mGearing(gearing > 0.0 ? gearing : DEFAULT_GEARING)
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

void ISliderControlBase::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
  if (mHideCursorOnDrag)
    GetUI()->HideMouseCursor(false, true);
  mMouseDown = false;
  SetDirty(false);
}

void ISliderControlBase::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  if (!mHideCursorOnDrag)
  {
    SnapToMouse(x, y);
    return;
  }
  const bool vertical = mDirection == kVertical;
  mMouseDragValue = GearedDragValue(mMouseDragValue, vertical ? dY : dX,
                                    vertical ? -mTrack.H() : mTrack.W() - mHandleSize, mGearing, mod);
  SetValueFromUserInput(mMouseDragValue);
}

void ISliderControlBase::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  (void)x;
  (void)y;
  StepValueByWheel(mod, delta);
}

void ISliderControlBase::SnapToMouse(float x, float y)
{
  if (mDirection == kVertical)
  {
    const double length = mTrack.H() - mHandleSize;
    if (length > 0.0)
      SetValueFromUserInput(1.0 - (y - mTrack.T - 0.5 * mHandleSize) / length);
  }
  else
  {
    const double length = mTrack.W() - mHandleSize;
    if (length > 0.0)
      SetValueFromUserInput((x - mTrack.L - 0.5 * mHandleSize) / length);
  }
}

} // namespace iplug::igraphics
