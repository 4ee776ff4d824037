#pragma once

#include <functional>
#include <string>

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
// Edits made in the editor come back through SendParameterValueFromUI, each gesture (a drag,
// a click) between BeginInformHostOfParamChange and EndInformHostOfParamChange so that hosts
// record it as one edit; format wrappers override these to reach their host.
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

  // Creates the graphics context (closing one still open first), gives it the size and scale
  // kept from the last opening, opens its platform window, lays it out and resends every
  // parameter value to it (OnUIOpen). Returns the platform view, or nullptr when there is
  // none (no hook, a headless context, or a failed opening).
  //
  // When the layout could not load a resource the opening fails: the window is closed again,
  // the context deleted, nothing is resent, and GetEditorOpenError names the file (also
  // written to the standard error stream). The plug-in itself carries on.
  virtual void* OpenWindow(void* pParent);
  // Closes the window and deletes the graphics context. Nothing when no context exists.
  virtual void CloseWindow();

  // The open editor's graphics context, or nullptr while the editor is closed.
  IGraphics* GetUI() const { return mGraphics; }
  // Why the last opening failed; empty after a successful one.
  const std::string& GetEditorOpenError() const { return mEditorOpenError; }

  // Moves the controls bound to paramIdx (when an editor is open), then runs
  // OnParamChangeUI(paramIdx, kDelegate).
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  // An edit made in the editor: the plug-in API stores the value, tells the host and runs
  // OnParamChange and OnParamChangeUI for it.
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue) = 0;
  // A gesture on the parameter starts or ends; nothing here.
  virtual void BeginInformHostOfParamChange(int paramIdx) { (void)paramIdx; }
  virtual void EndInformHostOfParamChange(int paramIdx) { (void)paramIdx; }
  // A right press on a control bound to paramIdx, at (x, y) in layout units: the host's menu
  // for the parameter; nothing here.
  virtual void PopupHostContextMenuForParam(int paramIdx, float x, float y);
  // The editor has a new size (layout units) and draw scale: kept for the next opening.
  virtual void EditorResizeFromUI(int width, int height, float scale);
  // The editor asks for a new size and draw scale (the corner handle). Applied at once here; a
  // format whose host owns the window asks the host instead and applies the size when the
  // host resizes the view.
  virtual void RequestEditorResize(int width, int height, float scale);

  // The open editor as the framework sees it, or nullptr while the editor is closed.
  IEditorView* GetEditorView() const { return mView; }

  // Called by the graphics context on itself while it is constructed and destroyed.
  void AttachEditorView(IEditorView* pView) { mView = pView; }
  void DetachEditorView(IEditorView* pView);

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutGraphicsFunc mLayoutFunc;

private:
  void DestroyGraphics();

  IGraphics* mGraphics = nullptr;
  IEditorView* mView = nullptr;
  std::string mEditorOpenError;
  // The editor's size and scale, once the editor has reported one.
  bool mHasEditorSize = false;
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  float mEditorScale = 1.f;
};

} // namespace igraphics
} // namespace iplug
