#pragma once

#include "IDragControlBase.h"

namespace iplug::igraphics
{

// The drag behaviour of a slider whose handle moves along mTrack.
//
// A press moves the value to the pointer's position on the track and stores it as the drag
// value; a right press opens the value entry instead. With the hide-cursor-on-drag option on
// the press hides the pointer and dragging is relative to the drag value (IDragControlBase),
// over the track's width less the handle size for a horizontal slider, or minus the track's
// height for a vertical one; without the option the value follows the pointer's position.
class ISliderControlBase : public IDragControlBase
{
public:
  ISliderControlBase(const IRECT& bounds, int paramIdx = kNoParameter,
                     EDirection direction = kVertical, double gearing = DEFAULT_GEARING,
                     float handleSize = 0.f);

  // The track is the control's rectangle.
  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;

  const IRECT& GetTrack() const { return mTrack; }

protected:
  // Sets and sends the value at the pointer's position on the track.
  void SnapToMouse(float x, float y);

  IRECT mTrack;
  float mHandleSize;
};

} // namespace iplug::igraphics
