/*
 * Checks RestoreScope over a shared atomic flag: a scope built plainly is expected to take the
 * flag, waiting while another holds it, and to free it when it ends, while one built with kIfFree
 * is expected to give up at once if the flag is taken.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "RestoreScope.h"

using iplug::RestoreScope;

TEST(RestoreScope, OneRestoreAtATime)
{
  std::atomic<bool> restoring{false};
  {
    const RestoreScope first(restoring);
    EXPECT_TRUE(first.Holds());
    // The flag is held by first, so this scope is expected to return at once without holding it.
    const RestoreScope audio(restoring, RestoreScope::kIfFree);
    EXPECT_FALSE(audio.Holds()) << "the audio thread does not wait";
  }
  // Both earlier scopes have ended here, so the flag must be free again.
  const RestoreScope afterwards(restoring, RestoreScope::kIfFree);
  EXPECT_TRUE(afterwards.Holds());
}

// A waiting restore starts only once the one in progress has ended.
TEST(RestoreScope, AWaitingRestoreFollowsTheOneInProgress)
{
  std::atomic<bool> restoring{false};
  std::atomic<int> step{0};
  std::thread other;
  {
    const RestoreScope first(restoring);
    other = std::thread([&] {
      step = 1;
      const RestoreScope second(restoring);
      EXPECT_EQ(step.load(), 2);
    });
    // Step 1 means the other thread is about to build its scope; the 5 ms sleep lets it start
    // waiting, and step becomes 2 before first ends, so the second scope must see 2.
    while (step.load() == 0)
      std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    step = 2;
  }
  other.join();
  // The second scope ended inside the thread, so the flag must be released after the join.
  EXPECT_FALSE(restoring.load());
}
