/*
 * Maps a parameter value to one of n options and back, laying the options out as equal cells
 * beneath an optional label strip. Drawing, hit testing and hover all derive their geometry from
 * the widget, cell and button bounds, recomputed from mRECT and the style on each call.
 * mMouseOverIdx, set on hover and cleared on leave, picks the highlighted button.
 */
#include "IVRadioButtonControl.h"

#include <algorithm>
#include <cmath>

#include "IGraphics.h"

namespace iplug::igraphics
{

IVRadioButtonControl::IVRadioButtonControl(const IRECT& bounds, int paramIdx,
                                           const std::initializer_list<const char*>& options,
                                           const char* label, const IVStyle& style, EVShape shape,
                                           EDirection direction, float buttonSize)
  : IControl(bounds, paramIdx)
  , mLabel(label ? label : "")
  , mStyle(style)
  , mShape(shape)
  , mDirection(direction)
  , mButtonSize(std::max(buttonSize, 0.f))
{
  for (const char* option : options)
    mOptions.emplace_back(option ? option : "");
  mText = style.valueText;
}

int IVRadioButtonControl::GetSelectedIdx() const
{
  // Rounds to the nearest option: with 3 options a value of 0.4 gives 0.8, so option 1; with one
  // or no option the result is 0.
  return NOptions() > 1 ? static_cast<int>(std::lround(GetValue() * (NOptions() - 1))) : 0;
}

IRECT IVRadioButtonControl::GetWidgetBounds() const
{
  if (!ShowsLabel())
    return mRECT;
  // The label strip is as tall as the label text's size, clamped so the widget area never starts
  // below the bottom.
  return IRECT(mRECT.L, std::min(mRECT.T + mStyle.labelText.mSize, mRECT.B), mRECT.R, mRECT.B);
}

IRECT IVRadioButtonControl::GetCellBounds(int optionIdx) const
{
  const IRECT widget = GetWidgetBounds();
  // At least 1, so no options does not divide by zero; a width of 90 with 3 options gives cells of
  // 30, option 1 spanning L+30 to L+60.
  const float n = float(std::max(NOptions(), 1));
  if (mDirection == kHorizontal)
  {
    const float w = widget.W() / n;
    return IRECT(widget.L + optionIdx * w, widget.T, widget.L + (optionIdx + 1) * w, widget.B);
  }
  const float h = widget.H() / n;
  return IRECT(widget.L, widget.T + optionIdx * h, widget.R, widget.T + (optionIdx + 1) * h);
}

IRECT IVRadioButtonControl::GetButtonBounds(int optionIdx) const
{
  const IRECT cell = GetCellBounds(optionIdx);
  // The side ignores the cell's size: buttonSize 10 at widgetFrac 0.8 gives an 8-unit square whose
  // top is 4 above the cell's middle.
  const float side = mButtonSize * std::clamp(mStyle.widgetFrac, 0.f, 1.f);
  return IRECT::MakeXYWH(cell.L, cell.MH() - 0.5f * side, side, side);
}

int IVRadioButtonControl::GetOptionIdxForPos(float x, float y) const
{
  for (int i = 0; i < NOptions(); ++i)
  {
    // Cells are half-open, so a shared edge belongs to the later option, and points in the label
    // strip match none.
    if (GetCellBounds(i).Contains(x, y))
      return i;
  }
  return -1;
}

void IVRadioButtonControl::FillShape(IGraphics& g, const IColor& color, const IRECT& bounds)
{
  if (mShape == EVShape::Ellipse)
    g.FillEllipse(color, bounds, &mBlend);
  else
    g.FillRoundRect(color, bounds, mStyle.roundness * 0.5f * std::min(bounds.W(), bounds.H()), &mBlend);
}

void IVRadioButtonControl::Draw(IGraphics& g)
{
  const IVColorSpec& colors = mStyle.colorSpec;
  g.FillRect(colors.GetColor(kBG), mRECT, &mBlend);
  if (ShowsLabel())
    g.DrawText(mStyle.labelText, mLabel.c_str(),
               IRECT(mRECT.L, mRECT.T, mRECT.R, GetWidgetBounds().T), &mBlend);

  const int selected = GetSelectedIdx();
  for (int i = 0; i < NOptions(); ++i)
  {
    const IRECT button = GetButtonBounds(i);
    // The shadow is drawn first so the button covers it; the selected button gets none.
    if (mStyle.drawShadows && i != selected)
      FillShape(g, colors.GetColor(kSH), button.GetTranslated(mStyle.shadowOffset, mStyle.shadowOffset));
    FillShape(g, colors.GetColor(i == selected ? kPR : kFG), button);
    if (i == mMouseOverIdx)
      FillShape(g, colors.GetColor(kHL), button);
    if (mStyle.drawFrame)
    {
      if (mShape == EVShape::Ellipse)
        g.DrawEllipse(colors.GetColor(kFR), button, &mBlend, mStyle.frameThickness);
      else
        g.DrawRoundRect(colors.GetColor(kFR), button,
                        mStyle.roundness * 0.5f * std::min(button.W(), button.H()), &mBlend,
                        mStyle.frameThickness);
    }
    if (mStyle.showValue)
    {
      const IRECT cell = GetCellBounds(i);
      g.DrawText(mStyle.valueText, mOptions[static_cast<size_t>(i)].c_str(),
                 IRECT(button.R, cell.T, cell.R, cell.B), &mBlend);
    }
  }
}

void IVRadioButtonControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (mod.R)
  {
    IControl::OnMouseDown(x, y, mod);
    return;
  }
  const int idx = GetOptionIdxForPos(x, y);
  if (idx < 0)
    return;
  // Inverse of GetSelectedIdx: option 2 of 5 sends 0.5.
  SetValue(NOptions() > 1 ? double(idx) / (NOptions() - 1) : 0.0);
  SetDirty(true);
}

void IVRadioButtonControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  // A double click acts as a press, so a second quick click still selects.
  OnMouseDown(x, y, mod);
}

void IVRadioButtonControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  const int idx = GetOptionIdxForPos(x, y);
  if (idx != mMouseOverIdx)
  {
    mMouseOverIdx = idx;
    SetDirty(false);
  }
  IControl::OnMouseOver(x, y, mod);
}

void IVRadioButtonControl::OnMouseOut()
{
  mMouseOverIdx = -1;
  IControl::OnMouseOut();
}

} // namespace iplug::igraphics
