/*
 * Runs the corner drag. A press records how far the pointer is from the editor's lower right
 * corner, in window units. Each drag step moves that corner with the pointer and asks the delegate
 * for a new scale or size. The release ends the drag. Drawing picks its colour from the drag and
 * hover state.
 */
#include "ICornerResizerControl.h"

#include <cmath>

#include "IGEditorDelegate.h"
#include "IGraphics.h"

namespace iplug::igraphics
{

ICornerResizerControl::ICornerResizerControl(float size, EUIResizerMode mode, const IColor& color,
                                             const IColor& mouseOverColor, const IColor& dragColor)
  : IControl(IRECT())
  , mSize(size > 0.f ? size : 1.f)
  , mMode(mode)
  , mColor(color)
  , mMouseOverColor(mouseOverColor)
  , mDragColor(dragColor)
{
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  const IColor& color = mDragging ? mDragColor : (mMouseIsOver ? mMouseOverColor : mColor);
  g.FillTriangle(color, mRECT.R, mRECT.T, mRECT.R, mRECT.B, mRECT.L, mRECT.B, &mBlend);
}

void ICornerResizerControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void)mod;
  const IGraphics& g = *GetUI();
  const float scale = g.GetDrawScale();
  // Layout units times draw scale give window units. With width 400, x 390 and scale 1.5, the
  // corner is 15 window units right of the pointer.
  mCornerOffsetX = (g.Width() - x) * scale;
  mCornerOffsetY = (g.Height() - y) * scale;
  mDragging = true;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void)dX;
  (void)dY;
  (void)mod;
  if (!mDragging)
    return;
  IGraphics& g = *GetUI();
  const float scale = g.GetDrawScale();
  const float cornerX = x * scale + mCornerOffsetX;
  const float cornerY = y * scale + mCornerOffsetY;
  // The delegate decides who applies the size: the context itself, or the host that owns the
  // window and then resizes the editor.
  IGEditorDelegate& delegate = g.GetDelegate();
  // Scale mode: a 400 x 300 editor with its corner dragged to 840, 630 asks for scale 1470 / 700 =
  // 2.1, which Resize then holds to its limits. Size mode divides the corner by the scale and
  // rounds to whole layout units.
  if (mMode == EUIResizerMode::Scale)
    delegate.RequestEditorResize(g.Width(), g.Height(),
                                 (cornerX + cornerY) / float(g.Width() + g.Height()));
  else
    delegate.RequestEditorResize(static_cast<int>(std::lround(cornerX / scale)),
                                 static_cast<int>(std::lround(cornerY / scale)), scale);
}

void ICornerResizerControl::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
  mDragging = false;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  // A double click comes in place of a second press, so it starts the drag the same way.
  OnMouseDown(x, y, mod);
}

} // namespace iplug::igraphics
