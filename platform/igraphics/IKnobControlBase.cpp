/*
 * Knob dragging. A press stores the start value in mMouseDragValue and may hide the pointer. Each
 * drag hands DragBy the vertical movement over the negated height, so upward raises, or the
 * horizontal movement over the width.
 */
#include "IKnobControlBase.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction,
                                   double gearing)
  : IDragControlBase(bounds, paramIdx, direction, gearing)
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

void IKnobControlBase::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  const IRECT& dragBounds = GetTargetRECT();
  if (mDirection == kVertical)
    DragBy(dY, -dragBounds.H(), mod);
  else
    DragBy(dX, dragBounds.W(), mod);
}

} // namespace iplug::igraphics
