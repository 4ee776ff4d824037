#pragma once

#include <functional>
#include <optional>

#include "IEditorView.h"
#include "pluginterfaces/gui/iplugview.h"
#include "sdk/FUnknownObject.h"

namespace iplug
{

class IPlugVST3;
class RunLoopHandler;

// The editor's view for a VST3 host on Linux ("X11EmbedWindowID"): the editor opens inside
// the host's parent window on attached and closes on removed.
//
// Run loop: the frame's Linux::IRunLoop (else the plug-in's, from initialize or the factory)
// watches the window's display connection and runs the frame timer at the editor's frame rate;
// the view registers both on attached and unregisters them on removed, so that nothing calls
// back afterwards. The first tick of the timer asks the host to show the window if it left it
// hidden (XEmbed's way of asking: some hosts map only then). While attached, the plug-in's idle timer runs on that loop too when nothing
// else drives it. A host that offers no run loop gets no editor (attached refuses).
//
// Size: in pixels, the editor's design size times its draw scale times the content scale
// factor the host gave (setContentScaleFactor, 1 by default). The host may resize to any size
// with the design's proportions and a draw scale within the editor's limits
// (checkSizeConstraint gives the nearest one); onSize applies the draw scale that gives the
// host's size. The corner handle asks the host through IPlugFrame::resizeView and changes
// nothing until the host's onSize.
//
// One view of a plug-in may be attached at a time. Every call comes on the user-interface
// thread; each checks its arguments and answers a bad one with an error result.
class IPlugVST3View final
  : public Steinberg::FUnknownObject<Steinberg::IPlugView,
                                     Steinberg::IPlugViewContentScaleSupport>
{
public:
  // One reference for the host; holds one on the plug-in until destroyed.
  explicit IPlugVST3View(IPlugVST3& plug);

  // The corner handle's request, from the plug-in: a new size in layout units and draw
  // scale, asked of the host (applied at once when there is no frame).
  void RequestResize(int width, int height, float scale);

  // IPlugView
  Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString type) override;
  Steinberg::tresult attached(void* parent, Steinberg::FIDString type) override;
  Steinberg::tresult removed() override;
  Steinberg::tresult onWheel(float distance) override;
  Steinberg::tresult onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                               Steinberg::int16 modifiers) override;
  Steinberg::tresult onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                             Steinberg::int16 modifiers) override;
  Steinberg::tresult getSize(Steinberg::ViewRect* size) override;
  Steinberg::tresult onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult onFocus(Steinberg::TBool state) override;
  Steinberg::tresult setFrame(Steinberg::IPlugFrame* frame) override;
  Steinberg::tresult canResize() override;
  Steinberg::tresult checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // IPlugViewContentScaleSupport
  Steinberg::tresult setContentScaleFactor(ScaleFactor factor) override;

private:
  // Closes a view the host released while attached.
  ~IPlugVST3View() override;

  // The editor's size now: the open editor's, else the one kept from its last opening at this
  // view's content scale.
  EditorSize CurrentSize() const;
  // The draw scale that gives the pixel size, within the editor's limits.
  float ScaleForPixels(const EditorSize& size, int pixelWidth, int pixelHeight) const;
  // The run loop's calls.
  void OnWindowEvents();
  void OnFrameTimer();
  // Runs a call on the open editor for the run loop.
  void Dispatch(const std::function<void(IEditorView&)>& call);
  void Detach();

  IPlugVST3& mPlug;
  // The host's; not referenced (the host clears it before it goes).
  Steinberg::IPlugFrame* mFrame = nullptr;
  float mContentScale = 1.f;
  // The draw scale of the last size asked of the host.
  std::optional<float> mAskedScale;

  // From attached to removed.
  bool mAttached = false;
  Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
  RunLoopHandler* mHandler = nullptr;
  bool mWatchingWindow = false;
  // The window was asked to be shown (on the first frame tick).
  bool mAskedToBeShown = false;
  // Run-loop calls in progress, and a closing that waits for them.
  int mDispatching = 0;
  bool mCloseAfterDispatch = false;
};

} // namespace iplug
