#pragma once

#include "IControl.h"

namespace iplug::igraphics
{

// The drag behaviour of a knob. A press stores the value as the drag value; every drag step
// adds the movement along the direction divided by the hit rectangle's height (vertical,
// upwards increases) or width (horizontal) and by the gearing (ten times finer with Shift or
// Control), clamps the sum to 0..1, keeps it, rounds it to the parameter's step when the
// parameter is stepped, and sets and sends it. The wheel steps the value by 0.01 per notch.
//
// With the hide-cursor-on-drag option (on by default) the press hides the pointer and the
// release shows it again. A right press opens the value entry.
class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter,
                   EDirection direction = kVertical, double gearing = DEFAULT_GEARING);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;

  EDirection GetDirection() const { return mDirection; }
  double GetGearing() const { return mGearing; }

protected:
  EDirection mDirection;
  double mGearing;
  bool mMouseDown = false;
  double mMouseDragValue = 0.0;
  bool mHideCursorOnDrag = true;
};

} // namespace iplug::igraphics
