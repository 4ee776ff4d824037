#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace iplug
{

// Parameter values handed from one producer thread to one consumer thread without a lock: the
// audio thread queues what the editor must hear of, the user-interface thread takes it off at
// its idle tick. The storage is allocated once, by the constructor.
//
// Threads: Push on the producer only, Pop and TakeOverflow on the consumer only. Producers may
// take turns (a host moves processing to another thread) as long as the host orders them.
//
//   ParamChangeQueue queue(64);
//   queue.Push(kSoloH, 0.0);                                     // audio thread
//   for (ParamChangeQueue::Entry e; queue.Pop(e);) Show(e.mParamIdx, e.mValue); // UI thread
class ParamChangeQueue
{
public:
  struct Entry
  {
    int mParamIdx = 0;
    double mValue = 0.0;
  };

  // Room for capacity entries (at least one).
  explicit ParamChangeQueue(int capacity);
  ParamChangeQueue(const ParamChangeQueue&) = delete;
  ParamChangeQueue& operator=(const ParamChangeQueue&) = delete;

  // Queues an entry; never allocates or blocks. A full queue refuses it (false) and records
  // that something was lost.
  bool Push(int paramIdx, double value);
  // Takes the oldest entry; false when the queue is empty.
  bool Pop(Entry& entry);
  // Whether a Push was refused since the last call.
  bool TakeOverflow();

private:
  // One slot more than the capacity, so that a full queue differs from an empty one.
  std::size_t mSlots;
  std::unique_ptr<Entry[]> mEntries;
  std::atomic<std::size_t> mWritePos{0};
  std::atomic<std::size_t> mReadPos{0};
  std::atomic<bool> mOverflowed{false};
};

} // namespace iplug
