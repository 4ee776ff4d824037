#pragma once

#include <atomic>
#include <functional>

#include "pluginterfaces/gui/iplugview.h"

namespace iplug
{

// What the plug-in registers with a host's Linux run loop: a file descriptor's handler and a
// timer in one object, each calling a function of its owner. The run loop keeps references of
// its own, so the object may outlive its owner; the owner unregisters it and calls Detach
// before it goes, and a call that still comes then does nothing.
//
//   auto* pHandler = new RunLoopHandler([this](int fd) { OnEvents(fd); }, [this] { OnTick(); });
//   runLoop->registerTimer(pHandler, 20);
//   ...
//   runLoop->unregisterTimer(pHandler);
//   pHandler->Detach();
//   pHandler->release();
//
// Threads: the run loop's (the user-interface thread), for every call.
class RunLoopHandler final : public Steinberg::Linux::IEventHandler,
                             public Steinberg::Linux::ITimerHandler
{
public:
  using FDFunc = std::function<void(int fd)>;
  using TimerFunc = std::function<void()>;

  // Starts with one reference, the owner's. Either function may be empty.
  RunLoopHandler(FDFunc onFD, TimerFunc onTimer);

  // From now on the handler calls nothing.
  void Detach();

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;
  void onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
  void onTimer() override;

private:
  ~RunLoopHandler() = default;

  std::atomic<Steinberg::uint32> mRefCount{1};
  FDFunc mOnFD;
  TimerFunc mOnTimer;
};

} // namespace iplug
