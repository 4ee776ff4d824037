/*
 * Checks ParamChangeQueue as a bounded FIFO of parameter index and value. Pushes beyond capacity
 * are refused and set an overflow flag that TakeOverflow reports once, no push allocates, and the
 * queue drains in push order and can be reused. A second test hands entries from one producer
 * thread to the consumer and checks their order and pairing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "ParamChangeQueue.h"

using iplug::ParamChangeQueue;

TEST(ParamChangeQueue, GivesEntriesBackInOrderAndRefusesWhenFull)
{
  ParamChangeQueue queue(3);
  ParamChangeQueue::Entry entry;
  EXPECT_FALSE(queue.Pop(entry));
  // Three rounds reuse the drained queue, so its positions wrap around.
  for (int round = 0; round < 3; ++round)
  {
    {
      AllocationCounter::Scope scope;
      EXPECT_TRUE(queue.Push(1, 0.1 * round));
      EXPECT_TRUE(queue.Push(2, 0.2));
      EXPECT_TRUE(queue.Push(3, 0.3));
      EXPECT_FALSE(queue.Push(4, 0.4)) << "full";
      EXPECT_EQ(scope.Allocations(), 0);
    }
    EXPECT_TRUE(queue.TakeOverflow());
    EXPECT_FALSE(queue.TakeOverflow()) << "reported once";
    for (const int idx : {1, 2, 3})
    {
      ASSERT_TRUE(queue.Pop(entry));
      EXPECT_EQ(entry.mParamIdx, idx);
    }
    EXPECT_FALSE(queue.Pop(entry));
  }
}

// One thread pushes while another pops: every entry arrives once, in order.
TEST(ParamChangeQueue, HandsEntriesFromOneThreadToAnother)
{
  constexpr int kEntries = 20000;
  ParamChangeQueue queue(64);
  std::thread producer([&] {
    for (int i = 0; i < kEntries;)
    {
      // A refused push retries the same i, so no entry is skipped while the 64-slot queue is full.
      if (queue.Push(i, i * 0.5))
        ++i;
      else
        std::this_thread::yield();
    }
  });
  std::vector<int> received;
  for (ParamChangeQueue::Entry entry; static_cast<int>(received.size()) < kEntries;)
  {
    if (queue.Pop(entry))
    {
      EXPECT_EQ(entry.mValue, entry.mParamIdx * 0.5);
      received.push_back(entry.mParamIdx);
    }
    else
      std::this_thread::yield();
  }
  producer.join();
  for (int i = 0; i < kEntries; ++i)
    ASSERT_EQ(received[static_cast<size_t>(i)], i);
}
