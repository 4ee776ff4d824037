#pragma once

#include <mutex>

// A recursive mutex: the thread that holds it may enter it again without blocking itself.
class WDL_Mutex
{
public:
  void Enter() { mMutex.lock(); }
  void Leave() { mMutex.unlock(); }

private:
  std::recursive_mutex mMutex;
};

// Holds a WDL_Mutex for the lifetime of the scope; a null mutex is allowed and ignored.
class WDL_MutexLock
{
public:
  explicit WDL_MutexLock(WDL_Mutex* mutex) : mMutex(mutex)
  {
    if (mMutex)
      mMutex->Enter();
  }
  ~WDL_MutexLock()
  {
    if (mMutex)
      mMutex->Leave();
  }
  WDL_MutexLock(const WDL_MutexLock&) = delete;
  WDL_MutexLock& operator=(const WDL_MutexLock&) = delete;

private:
  WDL_Mutex* mMutex;
};
