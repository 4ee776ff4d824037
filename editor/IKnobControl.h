#pragma once

#include "IBKnobControl.h"

// The editor's rotary control: a bitmap knob turned by vertical drags at gearing 4 (ten times
// finer with Shift or Control), drawn from the frame for its value at the top-left corner of
// its rectangle, with the bound parameter's value and unit written along its bottom edge.
//
// A press with Alt resets the parameter to its default; a drag that follows continues from the
// default. A double click opens the value entry. Hovering changes nothing. The
// hit rectangle (and drag bounds) is one frame centred in the given rectangle.
//
//   g.AttachControl(new IKnobControl(IRECT(32, 38, 89, 118), knob, kFreq, valueText));
class IKnobControl : public iplug::igraphics::IBKnobControl
{
public:
  IKnobControl(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IBitmap& bitmap,
               int paramIdx, const iplug::igraphics::IText& text);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

private:
  iplug::igraphics::IRECT mValueRect;
  iplug::igraphics::IRECT mBitmapRect;
};
