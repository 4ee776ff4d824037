#pragma once

#include <string>
#include <vector>

#include "IValueEntryControl.h"

namespace iplug::igraphics
{

// The value entry's menu for a parameter with a text for each value: the texts in the
// parameter's order, one row each, over the control (its top left corner at the control's,
// at least as wide as the control, moved inside the editor where it would stick out), in the
// control's text style with its text-entry colours. The current value's row is marked; the
// row under the pointer, or the one chosen with Up and Down, is highlighted. A press on a row
// or Enter chooses; Escape or a press outside the menu cancels.
class IPopupMenuControl : public IValueEntryControl
{
public:
  IPopupMenuControl(IControl& target, int valIdx);

  // Sizes and places the menu (the texts are measured in the context).
  void OnAttached() override;
  void Draw(IGraphics& g) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  EOutcome OnPress(float x, float y) override;
  EOutcome OnKey(const IKeyPress& key) override;
  bool GetEnteredValue(double& normalizedValue) const override;

  int NItems() const { return static_cast<int>(mItems.size()); }
  const char* GetItemText(int idx) const { return mItems[static_cast<size_t>(idx)].mText.c_str(); }
  IRECT GetItemBounds(int idx) const;
  // The row of the parameter's current value (-1 when no text matches it).
  int GetCurrentIdx() const { return mCurrent; }
  int GetHighlightedIdx() const { return mHighlighted; }

private:
  struct Item
  {
    std::string mText;
    double mValue;
  };

  int ItemAt(float x, float y) const;
  void Highlight(int idx);

  std::vector<Item> mItems;
  int mCurrent = -1;
  int mHighlighted = -1;
  int mChosen = -1;
  float mItemHeight = 0.f;
};

} // namespace iplug::igraphics
