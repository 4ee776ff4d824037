#include "ParamChangeQueue.h"

#include <algorithm>

namespace iplug
{

ParamChangeQueue::ParamChangeQueue(int capacity)
  : mSlots(static_cast<std::size_t>(std::max(capacity, 1)) + 1)
  , mEntries(std::make_unique<Entry[]>(mSlots))
{
}

bool ParamChangeQueue::Push(int paramIdx, double value)
{
  const std::size_t write = mWritePos.load(std::memory_order_relaxed);
  const std::size_t next = write + 1 == mSlots ? 0 : write + 1;
  if (next == mReadPos.load(std::memory_order_acquire))
  {
    mOverflowed.store(true, std::memory_order_relaxed);
    return false;
  }
  mEntries[write] = {paramIdx, value};
  // Publishes the entry: the consumer reads it only after it sees the new position.
  mWritePos.store(next, std::memory_order_release);
  return true;
}

bool ParamChangeQueue::Pop(Entry& entry)
{
  const std::size_t read = mReadPos.load(std::memory_order_relaxed);
  if (read == mWritePos.load(std::memory_order_acquire))
    return false;
  entry = mEntries[read];
  // Gives the slot back: the producer overwrites it only after it sees the new position.
  mReadPos.store(read + 1 == mSlots ? 0 : read + 1, std::memory_order_release);
  return true;
}

bool ParamChangeQueue::TakeOverflow()
{
  return mOverflowed.exchange(false, std::memory_order_relaxed);
}

} // namespace iplug
