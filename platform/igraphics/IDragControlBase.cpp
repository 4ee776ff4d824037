/*
 * Gives knobs and sliders their shared handling of drag steps, the wheel and the release.
 * Subclasses call DragBy on each step. Every change then goes through SetValueFromUserInput, which
 * marks the control dirty with sending.
 */
#include "IDragControlBase.h"

#include <algorithm>

#include "IGraphics.h"
#include "IParam.h"

namespace iplug::igraphics
{

IDragControlBase::IDragControlBase(const IRECT& bounds, int paramIdx, EDirection direction,
                                   double gearing)
  : IControl(bounds, paramIdx)
  , mDirection(direction)
  , mGearing(gearing > 0.0 ? gearing : DEFAULT_GEARING)
{
}

void IDragControlBase::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
  if (mHideCursorOnDrag)
    GetUI()->HideMouseCursor(false, true);
  mMouseDown = false;
  SetDirty(false);
}

void IDragControlBase::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  (void)x;
  (void)y;
  const double step = (mod.S || mod.C) ? 0.001 : 0.01;
  SetValueFromUserInput(GetValue() + step * delta);
}

void IDragControlBase::DragBy(double movement, double length, const IMouseMod& mod)
{
  // A zero travel length would divide by zero, so the step is ignored.
  if (length == 0.0)
    return;
  const double gearing = (mod.S || mod.C) ? 10.0 * mGearing : mGearing;
  // Movement 20 over length 200 at gearing 1 adds 0.1. With Shift it adds 0.01.
  mMouseDragValue = std::clamp(mMouseDragValue + movement / length / gearing, 0.0, 1.0);
  SetValueFromUserInput(mMouseDragValue);
}

void IDragControlBase::SetValueFromUserInput(double value)
{
  value = std::clamp(value, 0.0, 1.0);
  if (const IParam* pParam = GetParam(); pParam && pParam->GetStepped())
    value = pParam->ToNormalized(pParam->FromNormalized(value));
  SetValue(value);
  SetDirty(true);
}

} // namespace iplug::igraphics
