#pragma once

#include <functional>
#include <string>

#include "IBlend.h"
#include "IGraphicsConstants.h"
#include "IKeyPress.h"
#include "IMouseMod.h"
#include "IRECT.h"
#include "IText.h"

namespace iplug
{
class IParam;
}

namespace iplug::igraphics
{

class IGraphics;
class IGEditorDelegate;
class IControl;

// Runs when a control is triggered (IControl::SetDirty with trigger on).
using IActionFunction = std::function<void(IControl*)>;

// A rectangle of the editor that draws itself and takes the pointer. The graphics context
// owns its controls (IGraphics::AttachControl), draws them in attach order, and hands each
// one the mouse events that fall in its hit rectangle, in layout units.
//
// A control holds one normalised value 0..1, optionally bound to one parameter of the
// delegate; value index 0 (or kNoValIdx, "all values") addresses it.
//
// - Hidden: not drawn, takes no mouse input.
// - Disabled: drawn with blend weight 0.25 (mBlend), takes no mouse input.
// - Drawing is clipped to the rectangle widened by 0.75 on every side (kClipMargin).
//
// User-interface thread only.
class IControl
{
public:
  static constexpr float kClipMargin = 0.75f;
  static constexpr float kDisabledBlendWeight = 0.25f;

  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter,
                    IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Draws into g within GetRECT(); the context has clipped and scaled it.
  virtual void Draw(IGraphics& g) = 0;

  // Mouse events, positions in layout units. The defaults: a right press opens the value
  // entry, a double click resets the value to the parameter's default, hovering flags the
  // control as hovered and redraws it.
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod);
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  // A key pressed while the pointer is over the control; true when it used the key.
  virtual bool OnKeyDown(float x, float y, const IKeyPress& key);

  // Called once by IGraphics::AttachControl, when the control knows its context.
  virtual void OnAttached() {}
  // The rectangles are set: derived controls place their parts.
  virtual void OnResize() {}
  // The context's image scale changed: bitmaps are to be found again at the new scale.
  virtual void OnRescale() {}

  const IRECT& GetRECT() const { return mRECT; }
  // The hit rectangle: where the control takes the pointer.
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  void SetRECT(const IRECT& bounds);
  void SetTargetRECT(const IRECT& bounds);
  void SetTargetAndDrawRECTs(const IRECT& bounds);

  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }
  int GetParamIdx() const { return mParamIdx; }
  // The bound parameter, or nullptr (no parameter, or not attached yet).
  const IParam* GetParam() const;
  // The value index under a point: always 0 for a control with one value.
  virtual int GetValIdxForPos(float x, float y) const;

  double GetValue(int valIdx = 0) const;
  // Stores the value clamped to 0..1; nothing is redrawn or sent.
  void SetValue(double value, int valIdx = 0);
  // A value from the delegate: stored and redrawn, sent to nobody.
  void SetValueFromDelegate(double value, int valIdx = 0);
  // The bound parameter's default, stored and sent as an edit from the user interface.
  void SetValueToDefault(int valIdx = kNoValIdx);

  // Schedules a redraw. With triggerAction the value is clamped to 0..1 and sent to the bound
  // parameter as an edit from the user interface (the delegate's SendParameterValueFromUI),
  // the other controls bound to the same parameter are moved to it, and the action function
  // runs.
  virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
  bool IsDirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }

  void Hide(bool hide);
  bool IsHidden() const { return mHide; }
  // Disables (or enables) the control: its blend weight becomes 0.25 (or 1) and it is redrawn;
  // nothing happens when it already is.
  void SetDisabled(bool disable);
  bool IsDisabled() const { return mDisabled; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetMouseIsOver() const { return mMouseIsOver; }
  // Takes mouse input now: visible, enabled, not ignoring the mouse.
  bool TakesMouse() const { return !mHide && !mDisabled && !mIgnoreMouse; }

  // Opens the value entry for the bound parameter (IGraphics::PromptUserInput); nothing
  // while the prompt is disabled (the default) or without a parameter.
  void PromptUserInput(int valIdx = 0);

  const IText& GetText() const { return mText; }
  void SetText(const IText& text);
  const IBlend& GetBlend() const { return mBlend; }
  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }

  // The context and the delegate; nullptr until the control is attached.
  IGraphics* GetUI() const { return mGraphics; }
  IGEditorDelegate* GetDelegate() const;

  // Called by IGraphics::AttachControl.
  void SetAttachment(IGraphics& graphics, int tag, const char* group);

protected:
  IRECT mRECT;
  IRECT mTargetRECT;
  IText mText;
  IBlend mBlend;
  // Set by default: PromptUserInput does nothing until a control clears it.
  bool mDisablePrompt = true;
  bool mIgnoreMouse = false;
  // The pointer is over the control (the hovered flag).
  bool mMouseIsOver = false;

private:
  // The area the control covered goes to the context's dirty region when it moves.
  void MarkOldAreaDirty();

  IGraphics* mGraphics = nullptr;
  int mTag = kNoTag;
  std::string mGroup;
  int mParamIdx;
  double mValue = 0.0;
  IActionFunction mActionFunc;
  bool mDirty = true;
  bool mHide = false;
  bool mDisabled = false;
};

} // namespace iplug::igraphics
