#pragma once

#include <string>

#include "IValueEntryControl.h"

namespace iplug::igraphics
{

// The value entry's text box: 40 x 16 layout units centred on the control, in the control's
// text style with its text-entry colours. It opens holding the parameter's current display
// text, all of it selected, so that typing replaces it. Enter commits, Escape cancels, a press
// outside the box commits; Backspace, Delete, Left, Right, Home and End edit as usual.
// The committed text is read by the parameter (IParam::TryStringToValue); text it cannot
// read gives no value.
class ITextEntryControl : public IValueEntryControl
{
public:
  static constexpr float kWidth = 40.f;
  static constexpr float kHeight = 16.f;

  ITextEntryControl(IControl& target, int valIdx);

  void Draw(IGraphics& g) override;
  EOutcome OnPress(float x, float y) override;
  EOutcome OnKey(const IKeyPress& key) override;
  bool GetEnteredValue(double& normalizedValue) const override;

  const std::string& GetStr() const { return mStr; }
  bool IsAllSelected() const { return mAllSelected; }

private:
  // Byte positions of the UTF-8 character before and after the caret.
  size_t PreviousCharStart() const;
  size_t NextCharEnd() const;
  // Applies an editing key; false when the key does nothing here.
  bool Edit(const IKeyPress& key);

  std::string mStr;
  size_t mCaret;
  bool mAllSelected = true;
};

} // namespace iplug::igraphics
