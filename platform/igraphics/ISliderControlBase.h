#pragma once

#include "IControl.h"

namespace iplug::igraphics
{

// The drag behaviour of a slider whose handle moves along mTrack.
//
// A press moves the value to the pointer's position on the track and stores it as the drag
// value. With the hide-cursor-on-drag option (on by default) the press hides the pointer,
// and dragging works relative to the drag value: every step adds the movement along the
// slider divided by the usable length and by the gearing (ten times finer with Shift or
// Control), clamps the sum to 0..1, keeps it, rounds it to the parameter's step when the
// parameter is stepped, and sets and sends it. The usable length is the track's width less
// the handle size for a horizontal slider, and minus the track's height for a vertical one.
// Without the option the value follows the pointer's position. The wheel steps the value by
// 0.01 per notch. A right press opens the value entry instead.
class ISliderControlBase : public IControl
{
public:
  ISliderControlBase(const IRECT& bounds, int paramIdx = kNoParameter,
                     EDirection direction = kVertical, double gearing = DEFAULT_GEARING,
                     float handleSize = 0.f);

  // The track is the control's rectangle.
  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) override;

  const IRECT& GetTrack() const { return mTrack; }
  EDirection GetDirection() const { return mDirection; }
  double GetGearing() const { return mGearing; }

protected:
  // Sets and sends the value at the pointer's position on the track.
  void SnapToMouse(float x, float y);

  IRECT mTrack;
  EDirection mDirection;
  double mGearing;
  float mHandleSize;
  bool mMouseDown = false;
  double mMouseDragValue = 0.0;
  bool mHideCursorOnDrag = true;
};

} // namespace iplug::igraphics
