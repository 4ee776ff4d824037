#pragma once

#include "IColor.h"
#include "IControl.h"

namespace iplug::igraphics
{

// The handle in the editor's lower right corner that resizes it: a triangle filling the lower
// right half of its square, in its colour, its mouse-over colour while hovered, or its drag
// colour while dragged. The graphics context places it (IGraphics::AttachCornerResizer).
//
// A drag moves the editor's corner with the pointer. In scale mode the draw scale becomes
// (corner x + corner y) / (width + height), corner in window units, so width and height
// change by the same factor and the design keeps its size in layout units; IGraphics::Resize
// holds the scale to its limits. In size mode the size in layout units follows the corner
// and the scale stays. The new size goes to the delegate as a request
// (IGEditorDelegate::RequestEditorResize): a host that owns the window may have the last word.
class ICornerResizerControl : public IControl
{
public:
  ICornerResizerControl(float size, EUIResizerMode mode, const IColor& color,
                        const IColor& mouseOverColor, const IColor& dragColor);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;

  float GetSize() const { return mSize; }

private:
  float mSize;
  EUIResizerMode mMode;
  IColor mColor;
  IColor mMouseOverColor;
  IColor mDragColor;
  bool mDragging = false;
  // From the pointer to the editor's corner at the press, in window units.
  float mCornerOffsetX = 0.f;
  float mCornerOffsetY = 0.f;
};

} // namespace iplug::igraphics
