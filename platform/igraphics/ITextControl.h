#pragma once

#include <string>

#include "IColor.h"
#include "IControl.h"

namespace iplug::igraphics
{

// A static text: the background colour over the rectangle, then the text in its style. It
// ignores the mouse. With fitToText the rectangle becomes the text's size around the middle
// of the given one, whenever the text is set; otherwise it keeps the given rectangle.
class ITextControl : public IControl
{
public:
  ITextControl(const IRECT& bounds, const char* str = "", const IText& text = DEFAULT_TEXT,
               const IColor& bgColor = DEFAULT_BGCOLOR, bool fitToText = false);

  void Draw(IGraphics& g) override;
  void OnAttached() override;

  // Keeps its own copy of str and redraws when the text changed.
  void SetStr(const char* str);
  const char* GetStr() const { return mStr.c_str(); }

private:
  void FitToText();

  std::string mStr;
  IColor mBGColor;
  bool mFitToText;
};

} // namespace iplug::igraphics
