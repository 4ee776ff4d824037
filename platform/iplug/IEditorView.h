#pragma once

namespace iplug
{
namespace igraphics
{
struct IKeyPress;
}

// The editor's size as a window shows it: the size in layout units, the draw scale and its
// limits, the screen's pixels per window unit, and the size in pixels that results.
struct EditorSize
{
  int width = 0;
  int height = 0;
  float scale = 1.f;
  float minScale = 1.f;
  float maxScale = 1.f;
  float screenScale = 1.f;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

// What the framework needs from an editor's graphics context while it exists. The editor
// layer's graphics context implements it and announces itself to its delegate with
// IGEditorDelegate::AttachEditorView from its constructor (and DetachEditorView from its
// destructor). The delegate deletes the context through this interface when the window closes.
// Threads: user-interface thread only.
class IEditorView
{
public:
  virtual ~IEditorView() = default;
  // Opens the platform window inside pParent; returns the platform view, or nullptr.
  virtual void* OpenWindow(void* pParent) = 0;
  virtual void CloseWindow() = 0;
  // Moves every control bound to paramIdx to the normalised value, without notifying anyone.
  virtual void SetControlValueFromDelegate(int paramIdx, double normalizedValue) = 0;
  // Gives the editor the size (layout units) and draw scale kept from an earlier opening.
  // A view without a size of its own has nothing to change.
  virtual void Resize(int width, int height, float scale)
  {
    (void)width;
    (void)height;
    (void)scale;
  }
  // The first resource file that the layout could not load, or "" when nothing is missing.
  virtual const char* GetMissingResource() const { return ""; }

  // ---- A window in a host's parent window, driven by the host's run loop ----
  // A view without a window has none of this: no size, no events, nothing to draw.

  virtual EditorSize GetEditorSize() const { return {}; }
  // Pixels per window unit of the screen the window is on (a host's content scale factor).
  virtual void SetScreenScale(float scale) { (void)scale; }
  // The file descriptor that turns readable when the window has events; -1 for none.
  virtual int GetWindowEventFD() const { return -1; }
  // Handles every event waiting for the window. False once the window is gone for good (its
  // display connection broke): its file descriptor is then of no more use.
  virtual bool ProcessWindowEvents() { return true; }
  // The frame timer, FrameRate() times a second: handles waiting events and draws what changed.
  virtual void OnFrameTimer() {}
  virtual int FrameRate() const { return 0; }
  // A key that the host passes on, as pressed where the pointer was last; true when used.
  virtual bool OnKeyDown(const igraphics::IKeyPress& key)
  {
    (void)key;
    return false;
  }
};

} // namespace iplug
