#pragma once

#include "IDragControlBase.h"

namespace iplug::igraphics
{

// The drag behaviour of a knob. A press stores the value as the drag value and hides the
// pointer when the hide-cursor-on-drag option is on; a right press opens the value entry.
// Dragging moves the value by the vertical movement over the hit rectangle's height (upwards
// increases) or by the horizontal movement over its width, at the gearing
// (IDragControlBase): at gearing 4 an upward drag of four heights sweeps the range.
class IKnobControlBase : public IDragControlBase
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter,
                   EDirection direction = kVertical, double gearing = DEFAULT_GEARING);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
};

} // namespace iplug::igraphics
