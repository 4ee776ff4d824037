/*
 * Default behaviour of a control: it stores its rectangles, its parameter index and one value
 * clamped to 0..1, and it tracks hover. SetDirty is the hub of every visible change. It marks the
 * control for redraw, and with trigger on it sends the value to the delegate, moves the other
 * controls bound to the same parameter and runs the action function. The context and delegate come
 * from SetAttachment, so parameter lookups find nothing before the control is attached.
 */
#include "IControl.h"

#include <algorithm>
#include <cmath>

#include "IGEditorDelegate.h"
#include "IGraphics.h"
#include "IParam.h"

namespace iplug::igraphics
{

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
  : mRECT(bounds)
  , mTargetRECT(bounds)
  , mParamIdx(paramIdx < 0 ? kNoParameter : paramIdx)
  , mActionFunc(std::move(actionFunc))
{
}

void IControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // Only a right press does anything here; derived controls handle the rest.
  if (mod.R)
    PromptUserInput(GetValIdxForPos(x, y));
}

void IControl::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
}

void IControl::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)dX;
  (void)dY;
  (void)mod;
}

void IControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void)mod;
  SetValueToDefault(GetValIdxForPos(x, y));
}

void IControl::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  (void)x;
  (void)y;
  (void)mod;
  (void)delta;
}

void IControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  (void)x;
  (void)y;
  (void)mod;
  // Redraws only on the change into hover, not on every move over the control.
  if (!mMouseIsOver)
  {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut()
{
  if (mMouseIsOver)
  {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

bool IControl::OnKeyDown(float x, float y, const IKeyPress& key)
{
  (void)x;
  (void)y;
  (void)key;
  return false;
}

void IControl::SetRECT(const IRECT& bounds)
{
  // The old area is marked before the rectangle changes, so the place the control leaves is
  // redrawn as well as the new one.
  MarkOldAreaDirty();
  mRECT = bounds;
  SetDirty(false);
}

void IControl::SetTargetRECT(const IRECT& bounds) { mTargetRECT = bounds; }

void IControl::SetTargetAndDrawRECTs(const IRECT& bounds)
{
  SetTargetRECT(bounds);
  SetRECT(bounds);
}

const IParam* IControl::GetParam() const
{
  IGEditorDelegate* pDelegate = GetDelegate();
  return pDelegate ? pDelegate->GetParam(mParamIdx) : nullptr;
}

int IControl::GetValIdxForPos(float x, float y) const
{
  (void)x;
  (void)y;
  return 0;
}

double IControl::GetValue(int valIdx) const
{
  (void)valIdx;
  return mValue;
}

void IControl::SetValue(double value, int valIdx)
{
  (void)valIdx;
  // NaN is ignored and the stored value stays as it was.
  if (!std::isnan(value))
    mValue = std::clamp(value, 0.0, 1.0);
}

void IControl::SetValueFromDelegate(double value, int valIdx)
{
  SetValue(value, valIdx);
  SetDirty(false);
}

void IControl::SetValueToDefault(int valIdx)
{
  const IParam* pParam = GetParam();
  if (!pParam)
    return;
  SetValue(pParam->GetDefault(true), valIdx);
  SetDirty(true, valIdx);
}

void IControl::SetDirty(bool triggerAction, int valIdx)
{
  (void)valIdx;
  // The clamp runs even without trigger, so a value stored by a derived control is back in 0..1
  // before drawing.
  mValue = std::clamp(mValue, 0.0, 1.0);
  mDirty = true;
  if (!triggerAction)
    return;
  // Sending needs both an attached context and a bound parameter, but the action function below
  // runs either way.
  if (IGEditorDelegate* pDelegate = GetDelegate(); pDelegate && GetParam())
  {
    pDelegate->SendParameterValueFromUI(mParamIdx, mValue);
    // Peers take the value through SetValueFromDelegate, which does not trigger, so they neither
    // send it again nor call back here.
    GetUI()->ForAllControls([this](IControl& peer) {
      if (&peer != this && peer.GetParamIdx() == mParamIdx)
        peer.SetValueFromDelegate(mValue);
    });
  }
  if (mActionFunc)
    mActionFunc(this);
}

void IControl::Hide(bool hide)
{
  if (mHide == hide)
    return;
  mHide = hide;
  SetDirty(false);
}

void IControl::SetDisabled(bool disable)
{
  // The state it already has changes nothing on screen: no redraw, however often an idle
  // handler sets it.
  if (disable == mDisabled)
    return;
  mDisabled = disable;
  mBlend.mWeight = disable ? kDisabledBlendWeight : 1.f;
  SetDirty(false);
}

void IControl::PromptUserInput(int valIdx)
{
  // mDisablePrompt starts set, so nothing opens until a control clears it.
  if (mDisablePrompt || !GetParam())
    return;
  GetUI()->PromptUserInput(*this, valIdx);
}

void IControl::SetText(const IText& text)
{
  mText = text;
  SetDirty(false);
}

IGEditorDelegate* IControl::GetDelegate() const
{
  return mGraphics ? &mGraphics->GetDelegate() : nullptr;
}

void IControl::SetAttachment(IGraphics& graphics, int tag, const char* group)
{
  mGraphics = &graphics;
  mTag = tag;
  mGroup = group ? group : "";
}

void IControl::MarkOldAreaDirty()
{
  // Widened by the clip margin because drawing may reach 0.75 beyond the rectangle.
  if (mGraphics)
    mGraphics->SetRegionDirty(mRECT.GetPadded(kClipMargin));
}

} // namespace iplug::igraphics
