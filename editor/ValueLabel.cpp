/*
 * Free helpers that both control classes call with themselves as argument; they keep no state
 * between calls.
 */
#include "ValueLabel.h"

#include "IGraphics.h"
#include "IParam.h"

namespace veltoran
{

using iplug::igraphics::IRECT;

IRECT ValueLabelRect(const IRECT& bounds)
{
  // A bottom edge at 53 gives a strip from 35 down to 57.
  return IRECT(bounds.L, bounds.B - 18.f, bounds.R, bounds.B + 4.f);
}

void DrawValueLabel(iplug::igraphics::IGraphics& g, const iplug::igraphics::IControl& control,
                    const IRECT& valueRect)
{
  const iplug::IParam* pParam = control.GetParam();
  if (!pParam)
    return;
  WDL_String label;
  pParam->GetDisplayWithLabel(label);
  if (label.GetLength() > 0)
    g.DrawText(control.GetText(), label.Get(), valueRect);
}

void PromptValueEntry(iplug::igraphics::IControl& control, iplug::igraphics::IText& text,
                      int valIdx)
{
  const float labelSize = text.mSize;
#if defined(AAX_API)
  text.mSize = static_cast<float>(labelSize * 1.25);
#endif
  control.PromptUserInput(valIdx);
  // The size is put back at once, so the control's own value label keeps drawing at its usual
  // size.
  text.mSize = labelSize;
}

} // namespace veltoran
