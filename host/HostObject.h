// Base of the host's own interface objects. The host owns them as members or locals; the
// reference count only records how many references the plug-in holds and never deletes the
// object. A count back at 1 means the plug-in released everything it took.
#pragma once

#include <atomic>

#include "pluginterfaces/funknown.h"

namespace vst3host {

template <class Interface>
class HostObject : public Interface {
public:
  Steinberg::uint32 addRef() override { return static_cast<Steinberg::uint32>(++mRefCount); }
  Steinberg::uint32 release() override { return static_cast<Steinberg::uint32>(--mRefCount); }

  // 1 while the plug-in holds no reference; below 1 after a release too many.
  Steinberg::int32 GetRefCount() const { return mRefCount; }

protected:
  HostObject() = default;
  ~HostObject() = default;

  // Answers FUnknown and Interface with this object.
  Steinberg::tresult QueryOwnInterface(const Steinberg::TUID iid, void** obj) {
    if (obj == nullptr) {
      return Steinberg::kInvalidArgument;
    }
    if (Steinberg::UidEqual(iid, Steinberg::FUnknown::iid) ||
        Steinberg::UidEqual(iid, Interface::iid)) {
      addRef();
      *obj = static_cast<Interface*>(this);
      return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }

private:
  // The plug-in may take and drop references from any of its threads.
  std::atomic<Steinberg::int32> mRefCount{1};
};

}  // namespace vst3host
