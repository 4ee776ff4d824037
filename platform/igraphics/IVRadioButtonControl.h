#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "IControl.h"
#include "IVStyle.h"

namespace iplug::igraphics
{

// A row (horizontal) or column (vertical) of buttons, one per option, of which the one for
// the value is selected: option i of n stands for the value i / (n - 1). A press on an option
// selects it and sends the value.
//
// The rectangle is split into n equal cells below the label (drawn in the style's label text
// when the style shows labels and the label is not empty). Each cell holds the button, a
// square of buttonSize x the style's widget fraction at the cell's left, centred vertically,
// and right of it the option's text in the style's value text when the style shows values.
// Colours come from the style's set: background over the whole control, pressed for the
// selected button, foreground for the others, a shadow under the unselected ones, highlight
// over the button under the pointer, frame around each.
class IVRadioButtonControl : public IControl
{
public:
  IVRadioButtonControl(const IRECT& bounds, int paramIdx,
                       const std::initializer_list<const char*>& options, const char* label = "",
                       const IVStyle& style = DEFAULT_STYLE, EVShape shape = EVShape::Ellipse,
                       EDirection direction = kVertical, float buttonSize = 10.f);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;

  int NOptions() const { return static_cast<int>(mOptions.size()); }
  // The option the value selects.
  int GetSelectedIdx() const;
  // The option whose cell holds the point, or -1.
  int GetOptionIdxForPos(float x, float y) const;
  IRECT GetCellBounds(int optionIdx) const;
  IRECT GetButtonBounds(int optionIdx) const;

private:
  IRECT GetWidgetBounds() const;
  bool ShowsLabel() const { return mStyle.showLabel && !mLabel.empty(); }
  void FillShape(IGraphics& g, const IColor& color, const IRECT& bounds);

  std::vector<std::string> mOptions;
  std::string mLabel;
  IVStyle mStyle;
  EVShape mShape;
  EDirection mDirection;
  float mButtonSize;
  // The option under the pointer, or -1.
  int mMouseOverIdx = -1;
};

} // namespace iplug::igraphics
