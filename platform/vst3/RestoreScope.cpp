#include "RestoreScope.h"

#include <thread>

namespace iplug
{

RestoreScope::RestoreScope(std::atomic<bool>& restoring, EWait wait) : mRestoring(restoring)
{
  mHolds = !mRestoring.exchange(true, std::memory_order_acquire);
  // The audio thread holds the turn for one preset recall at most: a short wait.
  while (!mHolds && wait == kWait)
  {
    std::this_thread::yield();
    mHolds = !mRestoring.exchange(true, std::memory_order_acquire);
  }
}

RestoreScope::~RestoreScope()
{
  if (mHolds)
    mRestoring.store(false, std::memory_order_release);
}

} // namespace iplug
