#pragma once

#include "IBitmapBase.h"
#include "IControl.h"

namespace iplug::igraphics
{

// A bitmap in one frame's size at (x, y): the frame for the bound parameter's value, or the
// first frame without a parameter, drawn with the given blend method.
class IBitmapControl : public IControl, public IBitmapBase
{
public:
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter,
                 EBlend blend = EBlend::Default);

  void Draw(IGraphics& g) override;
  void OnRescale() override;
};

} // namespace iplug::igraphics
