/*
 * Edits a UTF-8 string with a byte caret that Edit keeps on character boundaries, and hands the
 * final text to the parameter for parsing. The string starts as the parameter's display text with
 * everything selected, so the first editing key either replaces the whole text or, for the arrows,
 * drops the selection at one end. OnKey and OnPress decide whether the entry stays open, commits
 * or cancels.
 */
#include "ITextEntryControl.h"

#include <algorithm>

#include "IGraphics.h"
#include "IParam.h"
#include "WDL_String.h"

namespace iplug::igraphics
{

namespace
{

constexpr float kTextPadding = 2.f;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Text that a key types into the box: no control characters.
bool IsTypedText(const std::string& text)
{
  // Rejects empty text and any control byte, so a key that only produces a control code inserts
  // nothing and Edit returns false.
  return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

} // namespace

ITextEntryControl::ITextEntryControl(IControl& target, int valIdx)
  : IValueEntryControl(target, valIdx, target.GetRECT().GetCentredInside(kWidth, kHeight))
{
  WDL_String display;
  if (const IParam* pParam = target.GetParam())
    pParam->GetDisplay(display);
  mStr = display.Get();
  mCaret = mStr.size();
}

void ITextEntryControl::Draw(IGraphics& g)
{
  IText style = mText;
  style.mFGColor = mText.mTEFGColor;
  style.mAlign = EAlign::Near;
  style.mVAlign = EVAlign::Middle;
  const float textWidth = g.MeasureText(style, mStr.c_str());
  float left = mRECT.L + kTextPadding;
  // Near starts at the left padding, centre puts the text's middle on the box's middle, far ends
  // it at the right padding.
  if (mText.mAlign == EAlign::Center)
    left = mRECT.MW() - 0.5f * textWidth;
  else if (mText.mAlign == EAlign::Far)
    left = mRECT.R - kTextPadding - textWidth;

  g.FillRect(mText.mTEBGColor, mRECT);
  if (mAllSelected && !mStr.empty())
  {
    const IColor selection(80, mText.mTEFGColor.R, mText.mTEFGColor.G, mText.mTEFGColor.B);
    g.FillRect(selection, IRECT(left, mRECT.T + 1.f, left + textWidth, mRECT.B - 1.f));
  }
  g.DrawText(style, mStr.c_str(), IRECT(left, mRECT.T, mRECT.R, mRECT.B));
  // The caret's x is the width of the bytes before it, which holds because mCaret always sits on a
  // character boundary.
  const float caretX = left + g.MeasureText(style, mStr.substr(0, mCaret).c_str());
  g.DrawLine(mText.mTEFGColor, caretX, mRECT.T + 2.f, caretX, mRECT.B - 2.f);
}

IValueEntryControl::EOutcome ITextEntryControl::OnPress(float x, float y)
{
  // A press outside commits; a press inside drops the selection and moves the caret to the end.
  if (!mRECT.Contains(x, y))
    return EOutcome::Commit;
  mAllSelected = false;
  mCaret = mStr.size();
  SetDirty(false);
  return EOutcome::Open;
}

IValueEntryControl::EOutcome ITextEntryControl::OnKey(const IKeyPress& key)
{
  if (key.VK == kVK_RETURN)
    return EOutcome::Commit;
  if (key.VK == kVK_ESCAPE)
    return EOutcome::Cancel;
  if (Edit(key))
  {
    mAllSelected = false;
    SetDirty(false);
  }
  return EOutcome::Open;
}

bool ITextEntryControl::Edit(const IKeyPress& key)
{
  const bool replaceAll = mAllSelected;
  switch (key.VK)
  {
    case kVK_BACK:
    case kVK_DELETE:
      if (replaceAll)
      {
        mStr.clear();
        mCaret = 0;
      }
      else if (key.VK == kVK_BACK && mCaret > 0)
      {
        const size_t start = PreviousCharStart();
        mStr.erase(start, mCaret - start);
        mCaret = start;
      }
      else if (key.VK == kVK_DELETE && mCaret < mStr.size())
      {
        mStr.erase(mCaret, NextCharEnd() - mCaret);
      }
      // Returns true even when nothing was erased, so the selection is still dropped.
      return true;
    case kVK_LEFT:
      mCaret = replaceAll ? 0 : PreviousCharStart();
      return true;
    case kVK_RIGHT:
      mCaret = replaceAll ? mStr.size() : NextCharEnd();
      return true;
    case kVK_HOME:
      mCaret = 0;
      return true;
    case kVK_END:
      mCaret = mStr.size();
      return true;
    default:
      break;
  }
  if (!IsTypedText(key.utf8))
    return false;
  if (replaceAll)
  {
    mStr.clear();
    mCaret = 0;
  }
  mStr.insert(mCaret, key.utf8);
  mCaret += key.utf8.size();
  return true;
}

size_t ITextEntryControl::PreviousCharStart() const
{
  size_t pos = mCaret;
  // Steps back over continuation bytes to the lead byte: with one two-byte character before a
  // caret at 2, pos goes to 1, then 0, and stops.
  while (pos > 0 && IsContinuationByte(mStr[--pos]))
  {
  }
  return pos;
}

size_t ITextEntryControl::NextCharEnd() const
{
  // Moves at least one byte unless at the end, then past the continuation bytes of that character.
  size_t pos = std::min(mCaret + 1, mStr.size());
  while (pos < mStr.size() && IsContinuationByte(mStr[pos]))
    ++pos;
  return pos;
}

bool ITextEntryControl::GetEnteredValue(double& normalizedValue) const
{
  const IParam* pParam = mTarget.GetParam();
  double value = 0.0;
  if (!pParam || !pParam->TryStringToValue(mStr.c_str(), value))
    return false;
  normalizedValue = pParam->ToNormalized(value);
  return true;
}

} // namespace iplug::igraphics
