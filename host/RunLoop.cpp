/*
 * Implements the Linux run-loop interface that plug-ins use to register file-descriptor handlers
 * and timers, keeping a reference to each handler while it is registered. RunOnce polls the
 * registered descriptors with a timeout shortened to the nearest timer deadline, then calls the
 * handlers whose descriptors are ready and the timers that are due. RunFor repeats RunOnce until a
 * duration has passed. The destructor releases the references of whatever is still registered.
 */
#include "RunLoop.h"

#include <poll.h>

#include <algorithm>

using namespace Steinberg;

namespace vst3host {

RunLoop::~RunLoop() {
  for (EventEntry& entry : mEventHandlers) {
    entry.handler->release();
  }
  for (TimerEntry& entry : mTimers) {
    entry.handler->release();
  }
}

tresult RunLoop::queryInterface(const TUID iid, void** obj) { return QueryOwnInterface(iid, obj); }

tresult RunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) {
  if (handler == nullptr || fd < 0) {
    return kInvalidArgument;
  }
  // A descriptor may be registered once; the same handler may still watch several descriptors.
  for (const EventEntry& entry : mEventHandlers) {
    if (entry.fd == fd) {
      return kInvalidArgument;
    }
  }
  handler->addRef();
  mEventHandlers.push_back({handler, fd});
  return kResultTrue;
}

tresult RunLoop::unregisterEventHandler(Linux::IEventHandler* handler) {
  if (handler == nullptr) {
    return kInvalidArgument;
  }
  bool found = false;
  // Removes every entry of the handler, releasing one reference for each, matching the one added
  // per registration.
  for (auto it = mEventHandlers.begin(); it != mEventHandlers.end();) {
    if (it->handler == handler) {
      it = mEventHandlers.erase(it);
      handler->release();
      found = true;
    } else {
      ++it;
    }
  }
  return found ? kResultTrue : kResultFalse;
}

tresult RunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) {
  if (handler == nullptr || milliseconds == 0) {
    return kInvalidArgument;
  }
  const std::chrono::milliseconds interval(milliseconds);
  // Registering a handler again only changes its interval and restarts its countdown; no second
  // reference is taken.
  for (TimerEntry& entry : mTimers) {
    if (entry.handler == handler) {
      entry.interval = interval;
      entry.due = Clock::now() + interval;
      return kResultTrue;
    }
  }
  handler->addRef();
  mTimers.push_back({handler, interval, Clock::now() + interval});
  return kResultTrue;
}

tresult RunLoop::unregisterTimer(Linux::ITimerHandler* handler) {
  if (handler == nullptr) {
    return kInvalidArgument;
  }
  auto it = std::find_if(mTimers.begin(), mTimers.end(),
                         [handler](const TimerEntry& entry) { return entry.handler == handler; });
  if (it == mTimers.end()) {
    return kResultFalse;
  }
  mTimers.erase(it);
  handler->release();
  return kResultTrue;
}

bool RunLoop::IsRegistered(Linux::IEventHandler* handler, Linux::FileDescriptor fd) const {
  return std::any_of(mEventHandlers.begin(), mEventHandlers.end(), [&](const EventEntry& entry) {
    return entry.handler == handler && entry.fd == fd;
  });
}

bool RunLoop::IsRegistered(Linux::ITimerHandler* handler) const {
  return std::any_of(mTimers.begin(), mTimers.end(),
                     [handler](const TimerEntry& entry) { return entry.handler == handler; });
}

int RunLoop::RunOnce(int timeoutMs) {
  // A negative timeout counts as 0, so RunOnce never blocks without limit.
  auto wait = std::chrono::milliseconds(std::max(0, timeoutMs));
  const Clock::time_point start = Clock::now();
  for (const TimerEntry& entry : mTimers) {
    // Rounding up avoids waking just before a deadline: a timer due in 30.2 ms with a 100 ms
    // timeout gives a wait of 31 ms; an overdue timer clamps the wait to 0.
    const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(entry.due - start);
    wait = std::clamp(untilDue, std::chrono::milliseconds(0), wait);
  }

  std::vector<pollfd> fds;
  for (const EventEntry& entry : mEventHandlers) {
    fds.push_back({entry.fd, POLLIN, 0});
  }
  // With no descriptors, poll just sleeps for the computed wait, which is how timers alone are
  // served.
  const int ready = poll(fds.data(), fds.size(), static_cast<int>(wait.count()));

  // Callbacks may register or unregister handlers, so work from a snapshot and skip whatever
  // was unregistered in the meantime; a reference keeps each handler alive during its call.
  int calls = 0;
  if (ready > 0) {
    const std::vector<EventEntry> snapshot = mEventHandlers;
    for (size_t i = 0; i < fds.size(); ++i) {
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
        continue;
      }
      // The snapshot has the same order as fds, since both come from mEventHandlers before any
      // callback ran.
      const EventEntry& entry = snapshot[i];
      if (!IsRegistered(entry.handler, entry.fd)) {
        continue;
      }
      entry.handler->addRef();
      entry.handler->onFDIsSet(entry.fd);
      entry.handler->release();
      ++calls;
    }
  }

  const Clock::time_point now = Clock::now();
  std::vector<Linux::ITimerHandler*> due;
  for (TimerEntry& entry : mTimers) {
    // A late timer fires once and is rescheduled from now, so missed periods are not caught up.
    if (entry.due <= now) {
      due.push_back(entry.handler);
      entry.due = now + entry.interval;
    }
  }
  // Handlers are collected first because onTimer may register or unregister timers and change
  // mTimers.
  for (Linux::ITimerHandler* handler : due) {
    if (!IsRegistered(handler)) {
      continue;
    }
    handler->addRef();
    handler->onTimer();
    handler->release();
    ++calls;
  }
  return calls;
}

void RunLoop::RunFor(std::chrono::milliseconds duration) {
  const Clock::time_point end = Clock::now() + duration;
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    // Each pass waits at most the remaining time rounded up, so the loop may run up to a
    // millisecond past the end; a non-positive duration runs no pass.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
    RunOnce(static_cast<int>(left.count()));
  }
}

}  // namespace vst3host
