/*
 * Draws a fixed string over an optional background, resizing itself to the string's measured size
 * around its current middle when attached or given a new string, if fitToText is set.
 */
#include "ITextControl.h"

#include "IGraphics.h"

namespace iplug::igraphics
{

ITextControl::ITextControl(const IRECT& bounds, const char* str, const IText& text,
                           const IColor& bgColor, bool fitToText)
  : IControl(bounds)
  , mStr(str ? str : "")
  , mBGColor(bgColor)
  , mFitToText(fitToText)
{
  mText = text;
  mIgnoreMouse = true;
}

void ITextControl::Draw(IGraphics& g)
{
  if (mBGColor.A > 0)
    g.FillRect(mBGColor, mRECT, &mBlend);
  g.DrawText(mText, mStr.c_str(), mRECT, &mBlend);
}

void ITextControl::OnAttached() { FitToText(); }

void ITextControl::SetStr(const char* str)
{
  const std::string newStr = str ? str : "";
  // An unchanged string skips refitting and redrawing.
  if (newStr == mStr)
    return;
  mStr = newStr;
  FitToText();
  SetDirty(false);
}

void ITextControl::FitToText()
{
  // Measuring needs the graphics context, so before attachment this does nothing and OnAttached
  // does the fitting.
  if (!mFitToText || !GetUI())
    return;
  IRECT textBounds;
  GetUI()->MeasureText(mText, mStr.c_str(), &textBounds);
  SetTargetAndDrawRECTs(mRECT.GetCentredInside(textBounds.W(), textBounds.H()));
}

} // namespace iplug::igraphics
