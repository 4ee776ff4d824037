#pragma once

#include "IControl.h"

namespace iplug::igraphics
{

// What knobs and sliders share: a drag value moved by geared pointer travel, the
// hide-cursor-on-drag option (on by default) and the wheel.
//
// Every drag step adds the movement divided by the length of travel for the whole range and
// by the gearing (ten times finer with Shift or Control), clamps the sum to 0..1, keeps it as
// the drag value, rounds it to the parameter's step when the parameter is stepped, and sets
// and sends it. The wheel steps the value by 0.01 per notch (0.001 with Shift or Control).
// The release shows the pointer again when the option is on, clears the mouse-down flag and
// redraws without sending.
class IDragControlBase : public IControl
{
public:
  IDragControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing);

  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;

protected:
  // One drag step of movement over a travel of length (negative: upwards increases).
  void DragBy(double movement, double length, const IMouseMod& mod);
  // A value reached by the user: clamped to 0..1, rounded to the parameter's step when the
  // parameter is stepped, stored and sent.
  void SetValueFromUserInput(double value);

  EDirection mDirection;
  double mGearing;
  bool mMouseDown = false;
  double mMouseDragValue = 0.0;
  bool mHideCursorOnDrag = true;
};

} // namespace iplug::igraphics
