/*
 * Keeps a fixed parameter array sized at construction and routes changes to the plug-in's hooks.
 * The three-argument OnParamChange drops its source and offset and calls the one-argument
 * override, and editor-side calls go through the virtual DeliverParamChangeUI. OnUIOpen pushes
 * every current value through the virtual SendParameterValueFromDelegate.
 */
#include "IEditorDelegate.h"

#include <algorithm>

namespace iplug
{

// Relies on mNParams being declared before mParams, so the count is already clamped to 0 or more
// when the array is sized; a negative count gives an empty array.
IEditorDelegate::IEditorDelegate(int nParams)
  : mNParams(std::max(nParams, 0))
  , mParams(std::make_unique<IParam[]>(static_cast<size_t>(mNParams)))
{
}

IEditorDelegate::~IEditorDelegate() = default;

IParam* IEditorDelegate::GetParam(int paramIdx)
{
  return paramIdx >= 0 && paramIdx < mNParams ? &mParams[static_cast<size_t>(paramIdx)] : nullptr;
}

const IParam* IEditorDelegate::GetParam(int paramIdx) const
{
  return paramIdx >= 0 && paramIdx < mNParams ? &mParams[static_cast<size_t>(paramIdx)] : nullptr;
}

void IEditorDelegate::OnParamChange(int paramIdx, EParamSource source, int sampleOffset)
{
  (void)source;
  (void)sampleOffset;
  OnParamChange(paramIdx);
}

void IEditorDelegate::OnParamChangeUI(int paramIdx, EParamSource source)
{
  (void)paramIdx;
  (void)source;
}

void IEditorDelegate::OnParamReset(EParamSource source)
{
  for (int i = 0; i < mNParams; ++i)
  {
    OnParamChange(i, source);
    DeliverParamChangeUI(i, source);
  }
}

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  (void)value;
  (void)normalized;
  DeliverParamChangeUI(paramIdx, kDelegate);
}

void IEditorDelegate::SendCurrentParamValuesFromDelegate()
{
  for (int i = 0; i < mNParams; ++i)
    SendParameterValueFromDelegate(i, mParams[static_cast<size_t>(i)].GetNormalized(), true);
}

void IEditorDelegate::OnUIOpen() { SendCurrentParamValuesFromDelegate(); }

void IEditorDelegate::DeliverParamChangeUI(int paramIdx, EParamSource source)
{
  OnParamChangeUI(paramIdx, source);
}

} // namespace iplug
