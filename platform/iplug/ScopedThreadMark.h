#pragma once

#include <atomic>
#include <thread>

namespace iplug
{

// Marks the calling thread in an atomic thread id for as long as the scope lasts: how a format
// wrapper tells a call made from inside its host's audio callback from the others.
//   std::atomic<std::thread::id> mAudioThread;
//   { const ScopedThreadMark mark(mAudioThread); ProcessBuffers(...); }
//   bool onAudioThread = mAudioThread.load() == std::this_thread::get_id();
class ScopedThreadMark
{
public:
  explicit ScopedThreadMark(std::atomic<std::thread::id>& mark)
    : mMark(mark)
  {
    mMark.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  ~ScopedThreadMark() { mMark.store(std::thread::id(), std::memory_order_relaxed); }
  ScopedThreadMark(const ScopedThreadMark&) = delete;
  ScopedThreadMark& operator=(const ScopedThreadMark&) = delete;

private:
  std::atomic<std::thread::id>& mMark;
};

} // namespace iplug
