#pragma once

#include <cstdint>

/// Counts heap allocations and releases of the whole test program, on any thread, while at
/// least one Scope is alive. Linking the test_alloc_counter library and using this class puts
/// the counter in place.
///   AllocationCounter::Scope scope;
///   RunAudioPath();
///   EXPECT_EQ(scope.Allocations(), 0);
///
/// In plain builds it counts at the C library's level: malloc and its relatives, which
/// operator new, the dynamic linker (thread-local storage of a loaded module) and C libraries
/// all come to. A sanitizer owns malloc itself; there the counter replaces the global operator
/// new and delete instead, which keeps the sanitizer's checks of the memory, and sees only them.
class AllocationCounter
{
public:
  /// Whether allocations through malloc are counted (plain builds), not only operator new.
  static bool SeesMalloc() noexcept;

  class Scope
  {
  public:
    Scope() noexcept;
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    /// Allocations counted since this scope began (including those of other threads).
    std::int64_t Allocations() const noexcept;
    /// Releases counted since this scope began.
    std::int64_t Deallocations() const noexcept;

  private:
    std::int64_t mAllocationsAtStart;
    std::int64_t mDeallocationsAtStart;
  };
};
