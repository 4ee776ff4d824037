#pragma once

#include "IBitmapBase.h"
#include "IControl.h"

namespace iplug::igraphics
{

// A switch drawn from a bitmap with one frame per state, in one frame's size at (x, y). It
// shows the frame of its value; a press (or a double click) steps to the next state, after
// the last back to the first, and sends it.
class IBSwitchControl : public IControl, public IBitmapBase
{
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnRescale() override;
};

} // namespace iplug::igraphics
