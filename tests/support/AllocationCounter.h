#pragma once

#include <cstdint>

/// Counts heap allocations and releases through the global operator new and delete (every
/// form) while at least one Scope is alive, on any thread. Linking the test_alloc_counter
/// library and using this class replaces those operators in the test program; they forward
/// to malloc and free, which keeps AddressSanitizer's checks of the memory itself.
///   AllocationCounter::Scope scope;
///   RunAudioPath();
///   EXPECT_EQ(scope.Allocations(), 0);
///
/// Memory that a C library takes with malloc directly is not seen.
class AllocationCounter
{
public:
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
