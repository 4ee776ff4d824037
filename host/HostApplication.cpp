/*
 * The host object a plug-in sees as IHostApplication. It reports the host's name and, when a run
 * loop was given, hands that run loop to any query for Linux::IRunLoop. Every other query falls
 * back to the object's own interfaces.
 */
#include "HostApplication.h"

#include "sdk/StringConvert.h"

using namespace Steinberg;

namespace vst3host {

HostApplication::HostApplication(std::string name, Linux::IRunLoop* runLoop)
    : mName(std::move(name)), mRunLoop(runLoop) {}

tresult HostApplication::queryInterface(const TUID iid, void** obj) {
  // The run loop goes out with a reference added, as queryInterface requires, so the plug-in
  // releases it like any other interface.
  if (obj != nullptr && mRunLoop != nullptr && UidEqual(iid, Linux::IRunLoop::iid)) {
    mRunLoop->addRef();
    *obj = mRunLoop;
    return kResultOk;
  }
  return QueryOwnInterface(iid, obj);
}

tresult HostApplication::getName(Vst::String128 name) {
  if (name == nullptr) {
    return kInvalidArgument;
  }
  // 128 is the capacity of String128.
  ConvertUtf8ToUtf16(mName, name, 128);
  return kResultTrue;
}

tresult HostApplication::createInstance(TUID, TUID, void** obj) {
  // Clears the out pointer so the caller never keeps a stale value after the refusal.
  if (obj != nullptr) {
    *obj = nullptr;
  }
  return kResultFalse;
}

}  // namespace vst3host
