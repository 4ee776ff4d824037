// The host's frame around a plug-in view for editor tests. It has no window of its own: a
// resize request is recorded and answered with onSize when the size changes. The frame offers
// the run loop to a view that queries it for Linux::IRunLoop.
#pragma once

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

  // Every size requested through resizeView, oldest first.
  const std::vector<Steinberg::ViewRect>& GetResizeRequests() const { return mResizeRequests; }

private:
  Steinberg::Linux::IRunLoop* mRunLoop;
  std::vector<Steinberg::ViewRect> mResizeRequests;
};

}  // namespace vst3host
