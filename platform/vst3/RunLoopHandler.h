#pragma once

#include <functional>

#include "pluginterfaces/gui/iplugview.h"
#include "sdk/FUnknownObject.h"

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
class RunLoopHandler final
  : public Steinberg::FUnknownObject<Steinberg::Linux::ITimerHandler,
                                     Steinberg::Linux::IEventHandler>
{
public:
  using FDFunc = std::function<void(int fd)>;
  using TimerFunc = std::function<void()>;

  // Starts with one reference, the owner's. Either function may be empty.
  RunLoopHandler(FDFunc onFD, TimerFunc onTimer);

  // From now on the handler calls nothing.
  void Detach();

  void onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
  void onTimer() override;

private:
  ~RunLoopHandler() override = default;

  FDFunc mOnFD;
  TimerFunc mOnTimer;
};

} // namespace iplug
