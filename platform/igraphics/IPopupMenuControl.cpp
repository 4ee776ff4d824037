/*
 * A popup list of a parameter's display texts, shown as a value entry over its target control. The
 * constructor reads the items and marks the current one. OnAttached sizes the list to its widest
 * text and keeps it inside the editor, and mouse-over and the arrow keys move the highlight. A
 * press on an item, or Return, commits; a press outside, or Escape, cancels. GetEnteredValue turns
 * the chosen item's value into a normalized value.
 */
#include "IPopupMenuControl.h"

#include <algorithm>

#include "IGraphics.h"
#include "IParam.h"

namespace iplug::igraphics
{

namespace
{

constexpr float kRowPadding = 3.f;
constexpr float kTextIndent = 10.f;
constexpr float kMarkerSize = 4.f;

} // namespace

IPopupMenuControl::IPopupMenuControl(IControl& target, int valIdx)
  : IValueEntryControl(target, valIdx, target.GetRECT())
{
  const IParam* pParam = target.GetParam();
  for (int i = 0; pParam && i < pParam->NDisplayTexts(); ++i)
  {
    double value = 0.0;
    const char* text = pParam->GetDisplayTextAtIdx(i, &value);
    mItems.push_back({text, value});
    // Only an exact match with the parameter's value marks an item as current; the highlight
    // starts on it.
    if (value == pParam->Value())
      mCurrent = i;
  }
  mHighlighted = mCurrent;
}

void IPopupMenuControl::OnAttached()
{
  IGraphics& g = *GetUI();
  float width = mTarget.GetRECT().W();
  for (const Item& item : mItems)
    width = std::max(width, g.MeasureText(mText, item.mText.c_str()) + 2.f * kTextIndent);
  // Text size 14 gives rows 20 high, so 5 items make a list 100 high.
  mItemHeight = mText.mSize + 2.f * kRowPadding;
  IRECT bounds = IRECT::MakeXYWH(mTarget.GetRECT().L, mTarget.GetRECT().T, width,
                                 mItemHeight * float(NItems()));
  const IRECT editor = g.GetBounds();
  // The first shift moves the list left or up until its right and bottom edges fit. The second
  // moves it right or down so the left and top edges stay inside, which wins for a list larger
  // than the editor. With editor R 400 and a list from 350 to 470, the shift is -70.
  bounds = bounds.GetTranslated(std::min(0.f, editor.R - bounds.R), std::min(0.f, editor.B - bounds.B));
  bounds = bounds.GetTranslated(std::max(0.f, editor.L - bounds.L), std::max(0.f, editor.T - bounds.T));
  SetTargetAndDrawRECTs(bounds);
}

IRECT IPopupMenuControl::GetItemBounds(int idx) const
{
  return IRECT(mRECT.L, mRECT.T + idx * mItemHeight, mRECT.R, mRECT.T + (idx + 1) * mItemHeight);
}

void IPopupMenuControl::Draw(IGraphics& g)
{
  g.FillRect(mText.mTEBGColor, mRECT);
  IText style = mText;
  style.mAlign = EAlign::Near;
  style.mVAlign = EVAlign::Middle;
  for (int i = 0; i < NItems(); ++i)
  {
    const IRECT row = GetItemBounds(i);
    const bool highlighted = i == mHighlighted;
    // The highlighted row swaps the colours, and the current item's marker square is centred in
    // the indent.
    if (highlighted)
      g.FillRect(mText.mTEFGColor, row);
    style.mFGColor = highlighted ? mText.mTEBGColor : mText.mTEFGColor;
    if (i == mCurrent)
      g.FillRect(style.mFGColor, IRECT::MakeXYWH(row.L + 0.5f * (kTextIndent - kMarkerSize),
                                                 row.MH() - 0.5f * kMarkerSize, kMarkerSize, kMarkerSize));
    g.DrawText(style, GetItemText(i), IRECT(row.L + kTextIndent, row.T, row.R, row.B));
  }
  g.DrawRect(mText.mTEFGColor, mRECT);
}

int IPopupMenuControl::ItemAt(float x, float y) const
{
  for (int i = 0; i < NItems(); ++i)
  {
    if (GetItemBounds(i).Contains(x, y))
      return i;
  }
  return -1;
}

void IPopupMenuControl::Highlight(int idx)
{
  if (idx == mHighlighted)
    return;
  mHighlighted = idx;
  SetDirty(false);
}

void IPopupMenuControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  (void)mod;
  // A pointer between or outside the rows leaves the highlight as it is.
  if (const int idx = ItemAt(x, y); idx >= 0)
    Highlight(idx);
}

IValueEntryControl::EOutcome IPopupMenuControl::OnPress(float x, float y)
{
  if (!mRECT.Contains(x, y))
    return EOutcome::Cancel;
  mChosen = ItemAt(x, y);
  return mChosen >= 0 ? EOutcome::Commit : EOutcome::Open;
}

IValueEntryControl::EOutcome IPopupMenuControl::OnKey(const IKeyPress& key)
{
  switch (key.VK)
  {
    case kVK_ESCAPE:
      return EOutcome::Cancel;
    case kVK_RETURN:
      mChosen = mHighlighted;
      return mChosen >= 0 ? EOutcome::Commit : EOutcome::Open;
    case kVK_UP:
      // Up from no highlight goes to the last item, and down from none goes to the first. Both
      // stop at the ends, and other keys leave the list open.
      Highlight(mHighlighted < 0 ? NItems() - 1 : std::max(mHighlighted - 1, 0));
      return EOutcome::Open;
    case kVK_DOWN:
      Highlight(std::min(mHighlighted + 1, NItems() - 1));
      return EOutcome::Open;
    default:
      return EOutcome::Open;
  }
}

bool IPopupMenuControl::GetEnteredValue(double& normalizedValue) const
{
  const IParam* pParam = mTarget.GetParam();
  // Reports nothing without a parameter or a chosen item.
  if (!pParam || mChosen < 0)
    return false;
  normalizedValue = pParam->ToNormalized(mItems[static_cast<size_t>(mChosen)].mValue);
  return true;
}

} // namespace iplug::igraphics
