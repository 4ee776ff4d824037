// The host object passed to initialize and to the factory's setHostContext: a name, and the
// host's run loop when one is given.
#pragma once

#include <string>

#include "HostObject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/ivsthostapplication.h"

namespace vst3host {

class HostApplication final : public HostObject<Steinberg::Vst::IHostApplication> {
public:
  // `runLoop` (optional, not owned) is offered to whoever queries Linux::IRunLoop.
  explicit HostApplication(std::string name, Steinberg::Linux::IRunLoop* runLoop = nullptr);

  const std::string& GetName() const { return mName; }

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::tresult getName(Steinberg::Vst::String128 name) override;
  // This host creates no objects for the plug-in (no messages: single components only).
  Steinberg::tresult createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

private:
  std::string mName;
  Steinberg::Linux::IRunLoop* mRunLoop;
};

}  // namespace vst3host
