#pragma once

#include "IBitmapBase.h"
#include "IKnobControlBase.h"

namespace iplug::igraphics
{

// A knob drawn from a bitmap with one frame per position: the frame for the value, in the
// control's rectangle. Its rectangle (and hit rectangle) is one frame centred in the
// rectangle it is given.
class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
  IBKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx,
                EDirection direction = kVertical, double gearing = DEFAULT_GEARING);

  void Draw(IGraphics& g) override;
  void OnRescale() override;
};

} // namespace iplug::igraphics
