#pragma once

namespace iplug
{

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
};

} // namespace iplug
