// A Linux run loop for editor tests: file descriptors watched with poll() and repeating
// timers, all called back on the thread that runs the loop.
#pragma once

#include <chrono>
#include <vector>

#include "HostObject.h"
#include "pluginterfaces/gui/iplugview.h"

namespace vst3host {

class RunLoop final : public HostObject<Steinberg::Linux::IRunLoop> {
public:
  RunLoop() = default;
  // Releases every handler still registered.
  ~RunLoop();

  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                          Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  // A handler registered again keeps one timer with the new interval.
  Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                   Steinberg::Linux::TimerInterval milliseconds) override;
  Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

  // Waits at most `timeoutMs` for a readable fd or a due timer, then calls back every ready fd
  // and every due timer once. Returns the number of callbacks made.
  int RunOnce(int timeoutMs);
  // Runs the loop until `duration` has passed.
  void RunFor(std::chrono::milliseconds duration);

  size_t GetEventHandlerCount() const { return mEventHandlers.size(); }
  size_t GetTimerCount() const { return mTimers.size(); }

private:
  using Clock = std::chrono::steady_clock;

  struct EventEntry {
    Steinberg::Linux::IEventHandler* handler;
    Steinberg::Linux::FileDescriptor fd;
  };
  struct TimerEntry {
    Steinberg::Linux::ITimerHandler* handler;
    std::chrono::milliseconds interval;
    Clock::time_point due;
  };

  bool IsRegistered(Steinberg::Linux::IEventHandler* handler,
                    Steinberg::Linux::FileDescriptor fd) const;
  bool IsRegistered(Steinberg::Linux::ITimerHandler* handler) const;

  // Each entry holds one reference to its handler.
  std::vector<EventEntry> mEventHandlers;
  std::vector<TimerEntry> mTimers;
};

}  // namespace vst3host
