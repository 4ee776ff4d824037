#pragma once

#include <atomic>

namespace iplug
{

// One restore of all parameter values at a time: a preset recall or a state restore holds the
// turn while it writes the values and the selection, so that two of them on different threads
// never leave a mix of both. The audio thread never waits for the turn: it asks kIfFree and
// puts its restore off when another one is in progress.
// Not re-entrant: a thread that holds the turn must not ask for it again.
//
//   const RestoreScope restore(mRestoring);                        // user-interface thread
//   const RestoreScope tryRestore(mRestoring, RestoreScope::kIfFree); // audio thread
//   if (!tryRestore.Holds()) PutOff();
class RestoreScope
{
public:
  enum EWait
  {
    kWait,
    kIfFree
  };

  explicit RestoreScope(std::atomic<bool>& restoring, EWait wait = kWait);
  ~RestoreScope();
  RestoreScope(const RestoreScope&) = delete;
  RestoreScope& operator=(const RestoreScope&) = delete;

  bool Holds() const { return mHolds; }

private:
  std::atomic<bool>& mRestoring;
  bool mHolds = false;
};

} // namespace iplug
