// The FUnknown part of a plug-in object that implements one or more VST3 interfaces: reference
// counting that deletes the object at the last release, and queryInterface over the
// interfaces it derives from.
//
//   class Ticker final : public FUnknownObject<Linux::ITimerHandler> {
//     void onTimer() override;
//   };
//   auto* ticker = new Ticker;   // one reference, the creator's
//   ticker->release();           // deleted
//
// The host's own objects never delete themselves and live in host/ (HostObject); plug-in code
// links nothing of the host.
#pragma once

#include <atomic>

#include "pluginterfaces/funknown.h"

namespace Steinberg {

template <class First, class... Rest>
class FUnknownObject : public First, public Rest... {
public:
  FUnknownObject(const FUnknownObject&) = delete;
  FUnknownObject& operator=(const FUnknownObject&) = delete;

  tresult queryInterface(const TUID iid, void** obj) override {
    if (obj == nullptr) {
      return kInvalidArgument;
    }
    *obj = InterfaceFor(iid);
    if (*obj == nullptr) {
      return kNoInterface;
    }
    addRef();
    return kResultOk;
  }

  uint32 addRef() override { return ++mRefCount; }

  // The last release may come on any thread that held a reference.
  uint32 release() override {
    const uint32 count = --mRefCount;
    if (count == 0) {
      delete this;
    }
    return count;
  }

protected:
  // One reference, the creator's.
  FUnknownObject() = default;
  virtual ~FUnknownObject() = default;

  // The part of this object that answers iid, or nullptr: each interface of the list for its
  // own id, the first one for FUnknown's. An object that also answers for a base of one of its
  // interfaces (IPluginBase, an older factory) adds those ids and asks this for the rest.
  virtual void* InterfaceFor(const TUID iid) {
    void* found = nullptr;
    auto answer = [&](void* part, const char* partIid) {
      if (found == nullptr && UidEqual(iid, partIid)) {
        found = part;
      }
    };
    answer(static_cast<First*>(this), FUnknown::iid);
    answer(static_cast<First*>(this), First::iid);
    (answer(static_cast<Rest*>(this), Rest::iid), ...);
    return found;
  }

private:
  std::atomic<uint32> mRefCount{1};
};

}  // namespace Steinberg
