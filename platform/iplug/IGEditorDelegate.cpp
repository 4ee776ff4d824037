/*
 * Holds the editor's graphics context between OpenWindow and CloseWindow: the installed hook
 * builds it, it registers itself as mView, and DestroyGraphics deletes it through that pointer.
 * Sizes the editor reports are kept and replayed on the next opening.
 */
#include "IGEditorDelegate.h"

#include <cstdio>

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
  mEditorOpenError.clear();
  mGraphics = CreateGraphics();
  // With no hook or a null context, nothing is opened and the error text stays empty.
  if (!mGraphics)
    return nullptr;
  // Resize reaches the view before its window opens, so the window starts at the kept size.
  if (mView && mHasEditorSize)
    mView->Resize(mEditorWidth, mEditorHeight, mEditorScale);
  void* pView = mView ? mView->OpenWindow(pParent) : nullptr;
  LayoutUI(mGraphics);
  const char* missing = mView ? mView->GetMissingResource() : "";
  if (missing && *missing)
  {
    mEditorOpenError = std::string("the editor's resource \"") + missing + "\" was not found";
    std::fprintf(stderr, "Editor not opened: %s\n", mEditorOpenError.c_str());
    CloseWindow();
    return nullptr;
  }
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

void IGEditorDelegate::PopupHostContextMenuForParam(int paramIdx, float x, float y)
{
  (void)paramIdx;
  (void)x;
  (void)y;
}

void IGEditorDelegate::EditorResizeFromUI(int width, int height, float scale)
{
  mHasEditorSize = true;
  mEditorWidth = width;
  mEditorHeight = height;
  mEditorScale = scale;
}

void IGEditorDelegate::RequestEditorResize(int width, int height, float scale)
{
  if (mView)
    mView->Resize(width, height, scale);
}

void IGEditorDelegate::DetachEditorView(IEditorView* pView)
{
  if (mView == pView)
    mView = nullptr;
}

void IGEditorDelegate::DestroyGraphics()
{
  // mView is cleared before the delete, so a DetachEditorView call from the context's destructor
  // finds no match and changes nothing.
  IEditorView* pView = mView;
  mView = nullptr;
  mGraphics = nullptr;
  delete pView;
}

} // namespace iplug::igraphics
