#pragma once

#include "IControl.h"

namespace iplug::igraphics
{

// A value entry that the graphics context opens over a control (IGraphics::PromptUserInput)
// and draws above everything: it collects a value for the control's parameter, and the
// context applies it when the entry reports a commit. Kept apart from the control list; it
// lives no longer than the control it serves.
class IValueEntryControl : public IControl
{
public:
  // What the context does after the entry handled an event.
  enum class EOutcome
  {
    Open,   // keep the entry open
    Commit, // apply GetEnteredValue and close
    Cancel  // close without a change
  };

  IValueEntryControl(IControl& target, int valIdx, const IRECT& bounds)
    : IControl(bounds)
    , mTarget(target)
    , mValIdx(valIdx)
  {
    mText = target.GetText();
  }

  // A press (or double click) anywhere in the editor while the entry is open.
  virtual EOutcome OnPress(float x, float y) = 0;
  virtual EOutcome OnKey(const IKeyPress& key) = 0;
  // The normalised value entered; false when there is none the parameter can read.
  virtual bool GetEnteredValue(double& normalizedValue) const = 0;

  IControl& GetTarget() const { return mTarget; }
  int GetValIdx() const { return mValIdx; }

protected:
  IControl& mTarget;
  int mValIdx;
};

} // namespace iplug::igraphics
