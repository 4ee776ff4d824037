#pragma once

#include "IBSliderControl.h"

// The editor's linear control: a handle bitmap sliding along a track bitmap for the bound
// parameter's value, with the value and unit written along the bottom of the track.
//
// The drawing rectangle is the track bitmap's frame at (x, y); the hit rectangle stays the one
// made from x, y, the track length and the handle's size. A press never moves the value: only a
// drag does, relative to the value at the press (after an Alt-press, the default). Releasing
// sends the value once more. A double click opens the value entry.
//
//   g.AttachControl(new ISliderControl(166, 22, 212, handle, track, kAheadHigh15, kHorizontal,
//                                      1.0, valueText));
class ISliderControl : public iplug::igraphics::IBSliderControl
{
public:
  ISliderControl(float x, float y, float trackLength, const iplug::igraphics::IBitmap& handleBitmap,
                 const iplug::igraphics::IBitmap& trackBitmap, int paramIdx,
                 iplug::igraphics::EDirection direction, double gearing,
                 const iplug::igraphics::IText& text);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

private:
  iplug::igraphics::IRECT mValueRect;
};
