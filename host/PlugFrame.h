// The host's frame around a plug-in view for editor tests. A resize request is recorded; when
// the size changes the host's window (if one was given) is resized first, then the view gets
// onSize. The frame offers the run loop to a view that queries it for Linux::IRunLoop.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "HostObject.h"
#include "pluginterfaces/gui/iplugview.h"

namespace vst3host {

class PlugFrame final : public HostObject<Steinberg::IPlugFrame> {
public:
  // `runLoop` is not owned and may be null.
  explicit PlugFrame(Steinberg::Linux::IRunLoop* runLoop);

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

  // Resizes the host's window around the view (pixels) before the view's onSize.
  void SetWindowResizer(std::function<void(int width, int height)> resizer) {
    mResizeWindow = std::move(resizer);
  }
  // Refuses every resize request from now on (kResultFalse, no onSize).
  void RefuseResizes(bool refuse) { mRefuseResizes = refuse; }

  // Every size requested through resizeView, oldest first.
  const std::vector<Steinberg::ViewRect>& GetResizeRequests() const { return mResizeRequests; }

private:
  Steinberg::Linux::IRunLoop* mRunLoop;
  std::vector<Steinberg::ViewRect> mResizeRequests;
  std::function<void(int width, int height)> mResizeWindow;
  bool mRefuseResizes = false;
};

}  // namespace vst3host
