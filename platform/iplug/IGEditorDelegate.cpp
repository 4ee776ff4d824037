#include "IGEditorDelegate.h"

namespace iplug::igraphics
{

IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

IGEditorDelegate::~IGEditorDelegate() { DestroyGraphics(); }

IGraphics* IGEditorDelegate::CreateGraphics()
{
  return mMakeGraphicsFunc ? mMakeGraphicsFunc() : nullptr;
}

void IGEditorDelegate::LayoutUI(IGraphics* pGraphics)
{
  if (mLayoutFunc)
    mLayoutFunc(pGraphics);
}

void* IGEditorDelegate::OpenWindow(void* pParent)
{
  // A second opening without a closing starts from a fresh context rather than laying the
  // same one out twice.
  CloseWindow();
  mGraphics = CreateGraphics();
  if (!mGraphics)
    return nullptr;
  void* pView = mView ? mView->OpenWindow(pParent) : nullptr;
  LayoutUI(mGraphics);
  OnUIOpen();
  return pView;
}

void IGEditorDelegate::CloseWindow()
{
  if (mGraphics && mView)
    mView->CloseWindow();
  DestroyGraphics();
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  const IParam* pParam = GetParam(paramIdx);
  if (mView && pParam)
    mView->SetControlValueFromDelegate(paramIdx, normalized ? value : pParam->ToNormalized(value));
  IEditorDelegate::SendParameterValueFromDelegate(paramIdx, value, normalized);
}

void IGEditorDelegate::DetachEditorView(IEditorView* pView)
{
  if (mView == pView)
    mView = nullptr;
}

void IGEditorDelegate::DestroyGraphics()
{
  IEditorView* pView = mView;
  mView = nullptr;
  mGraphics = nullptr;
  delete pView;
}

} // namespace iplug::igraphics
