#pragma once

#include <functional>

#include "IEditorDelegate.h"
#include "IEditorView.h"

namespace iplug
{
namespace igraphics
{
class IGraphics;
}

namespace igraphics
{

// The editor delegate with the plug-in's two editor hooks: one creates the graphics context,
// the other lays it out. The delegate holds the context from OpenWindow to CloseWindow.
//
// The graphics context is opaque here. It must implement iplug::IEditorView and call
// AttachEditorView(this) on its delegate while it is constructed; through that the delegate
// opens and closes its window, moves its controls and deletes it.
//
// Threads: everything here runs on the user-interface thread.
class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutGraphicsFunc = std::function<void(IGraphics*)>;

  explicit IGEditorDelegate(int nParams);
  ~IGEditorDelegate() override;

  // Runs the graphics hook; nullptr when none is installed.
  IGraphics* CreateGraphics();
  // Runs the layout hook on pGraphics; nothing when none is installed.
  void LayoutUI(IGraphics* pGraphics);

  // Creates the graphics context (closing one still open first), opens its platform window,
  // lays it out and resends every parameter value to it (OnUIOpen). Returns the platform
  // view, or nullptr when there is none (no hook, or a headless context).
  virtual void* OpenWindow(void* pParent);
  // Closes the window and deletes the graphics context. Nothing when no context exists.
  virtual void CloseWindow();

  // The open editor's graphics context, or nullptr while the editor is closed.
  IGraphics* GetUI() const { return mGraphics; }

  // Moves the controls bound to paramIdx (when an editor is open), then runs
  // OnParamChangeUI(paramIdx, kDelegate).
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  // Called by the graphics context on itself while it is constructed and destroyed.
  void AttachEditorView(IEditorView* pView) { mView = pView; }
  void DetachEditorView(IEditorView* pView);

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutGraphicsFunc mLayoutFunc;

private:
  void DestroyGraphics();

  IGraphics* mGraphics = nullptr;
  IEditorView* mView = nullptr;
};

} // namespace igraphics
} // namespace iplug
