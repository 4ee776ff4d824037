#include "IKnobControlBase.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction,
                                   double gearing)
  : IControl(bounds, paramIdx)
  , mDirection(direction)
  , mGearing(gearing > 0.0 ? gearing : DEFAULT_GEARING)
{
}

void IKnobControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  mMouseDragValue = GetValue();
  if (mHideCursorOnDrag)
    GetUI()->HideMouseCursor(true, true);
  IControl::OnMouseDown(x, y, mod);
}

void IKnobControlBase::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
  if (mHideCursorOnDrag)
    GetUI()->HideMouseCursor(false, true);
  mMouseDown = false;
  SetDirty(false);
}

void IKnobControlBase::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  const IRECT& dragBounds = GetTargetRECT();
  const bool vertical = mDirection == kVertical;
  mMouseDragValue = GearedDragValue(mMouseDragValue, vertical ? dY : dX,
                                    vertical ? -dragBounds.H() : dragBounds.W(), mGearing, mod);
  SetValueFromUserInput(mMouseDragValue);
}

void IKnobControlBase::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  (void)x;
  (void)y;
  StepValueByWheel(mod, delta);
}

} // namespace iplug::igraphics
