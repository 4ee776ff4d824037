/*
 * Counts heap allocations and releases into process-wide atomic counters, but only while at least
 * one Scope is open. When ALLOCATION_COUNTER_SEES_MALLOC is set, the C allocation functions are
 * replaced and forwarded to the C library's internal entry points. Otherwise every global operator
 * new and delete is replaced and served by malloc, posix_memalign and free. A Scope records the
 * counters when it is built and reports the growth since then, so other threads and overlapping
 * scopes all add to its result.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{

// constinit makes these constant-initialised, ready for allocations made before any dynamic
// initialiser runs.
constinit std::atomic<int> gOpenScopes{0};
constinit std::atomic<std::int64_t> gAllocations{0};
constinit std::atomic<std::int64_t> gDeallocations{0};

void CountAllocation() noexcept
{
  // Relaxed ordering is enough for a plain tally; an allocation racing with a scope opening on
  // another thread may or may not be counted.
  if (gOpenScopes.load(std::memory_order_relaxed) > 0)
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}

void CountDeallocation(void* pointer) noexcept
{
  // Releasing a null pointer does nothing and is not counted.
  if (pointer && gOpenScopes.load(std::memory_order_relaxed) > 0)
    gDeallocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// The counters are never reset; each scope reports only the growth past its own starting snapshot.
AllocationCounter::Scope::Scope() noexcept
    : mAllocationsAtStart(gAllocations.load()), mDeallocationsAtStart(gDeallocations.load())
{
  gOpenScopes.fetch_add(1);
}

AllocationCounter::Scope::~Scope()
{
  // Closing the last open scope stops counting for the whole process.
  gOpenScopes.fetch_sub(1);
}

std::int64_t AllocationCounter::Scope::Allocations() const noexcept
{
  return gAllocations.load() - mAllocationsAtStart;
}

std::int64_t AllocationCounter::Scope::Deallocations() const noexcept
{
  return gDeallocations.load() - mDeallocationsAtStart;
}

// The replacements must be visible to the shared libraries of the process (the C++ runtime,
// the dynamic linker, a loaded plug-in), so that every allocation and release meets them.
#define VELTORAN_REPLACEMENT __attribute__((visibility("default")))

#if ALLOCATION_COUNTER_SEES_MALLOC

bool AllocationCounter::SeesMalloc() noexcept
{
  return true;
}

// The C library's own allocator, under the names it exports for replacements like these.
extern "C"
{
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* pointer);
}

extern "C"
{

VELTORAN_REPLACEMENT void* malloc(std::size_t size)
{
  CountAllocation();
  // Calling __libc_malloc rather than malloc keeps this call from re-entering the replacement.
  return __libc_malloc(size);
}

VELTORAN_REPLACEMENT void* calloc(std::size_t count, std::size_t size)
{
  CountAllocation();
  return __libc_calloc(count, size);
}

VELTORAN_REPLACEMENT void* realloc(void* pointer, std::size_t size)
{
  // Each realloc call counts as one allocation and no release, whatever it does with the old
  // block.
  CountAllocation();
  return __libc_realloc(pointer, size);
}

VELTORAN_REPLACEMENT void* memalign(std::size_t alignment, std::size_t size)
{
  CountAllocation();
  return __libc_memalign(alignment, size);
}

VELTORAN_REPLACEMENT void* aligned_alloc(std::size_t alignment, std::size_t size)
{
  // aligned_alloc is served by the same memalign entry point.
  CountAllocation();
  return __libc_memalign(alignment, size);
}

VELTORAN_REPLACEMENT int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
  // The alignment must be a power of two no smaller than a pointer; for 24, 24 & 23 = 16, so it
  // returns EINVAL and is not counted.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
    return EINVAL;
  CountAllocation();
  void* pointer = __libc_memalign(alignment, size);
  // A failed allocation has already been counted, and *result is left unchanged.
  if (!pointer)
    return ENOMEM;
  *result = pointer;
  return 0;
}

VELTORAN_REPLACEMENT void* valloc(std::size_t size)
{
  CountAllocation();
  return __libc_valloc(size);
}

VELTORAN_REPLACEMENT void* pvalloc(std::size_t size)
{
  CountAllocation();
  return __libc_pvalloc(size);
}

VELTORAN_REPLACEMENT void free(void* pointer)
{
  CountDeallocation(pointer);
  __libc_free(pointer);
}

} // extern "C"

#else

bool AllocationCounter::SeesMalloc() noexcept
{
  return false;
}

namespace
{

void* TryAllocate(std::size_t size, std::size_t alignment) noexcept
{
  // A zero-byte request asks for one byte, so operator new still returns a distinct non-null
  // pointer.
  const std::size_t bytes = size ? size : 1;
  // Alignments that malloc already guarantees go to malloc; larger ones go to posix_memalign.
  if (alignment <= alignof(std::max_align_t))
    return std::malloc(bytes);
  void* pointer = nullptr;
  return posix_memalign(&pointer, alignment, bytes) == 0 ? pointer : nullptr;
}

void* Allocate(std::size_t size, std::size_t alignment)
{
  // A request is counted once, however many times the new handler makes it retry.
  CountAllocation();
  for (;;)
  {
    if (void* pointer = TryAllocate(size, alignment))
      return pointer;
    // As the standard requires of operator new, each failure calls the installed new handler and
    // retries; with none installed it throws std::bad_alloc.
    const std::new_handler handler = std::get_new_handler();
    if (!handler)
      throw std::bad_alloc();
    handler();
  }
}

void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept
{
  // A new handler may itself throw std::bad_alloc, which the nothrow forms turn into nullptr.
  try
  {
    return Allocate(size, alignment);
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
}

// Blocks from malloc and from posix_memalign are both released by free, so every delete form,
// sized or aligned, ends here and ignores its extra arguments.
void Release(void* pointer) noexcept
{
  CountDeallocation(pointer);
  std::free(pointer);
}

constexpr std::size_t kDefault = alignof(std::max_align_t);

// std::align_val_t is an enumeration over std::size_t that holds the alignment in bytes.
std::size_t Bytes(std::align_val_t alignment)
{
  return static_cast<std::size_t>(alignment);
}

} // namespace

VELTORAN_REPLACEMENT void* operator new(std::size_t size)
{
  return Allocate(size, kDefault);
}
VELTORAN_REPLACEMENT void* operator new[](std::size_t size)
{
  return Allocate(size, kDefault);
}
VELTORAN_REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  return AllocateNoThrow(size, kDefault);
}
VELTORAN_REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
  return AllocateNoThrow(size, kDefault);
}
VELTORAN_REPLACEMENT void* operator new(std::size_t size, std::align_val_t alignment)
{
  return Allocate(size, Bytes(alignment));
}
VELTORAN_REPLACEMENT void* operator new[](std::size_t size, std::align_val_t alignment)
{
  return Allocate(size, Bytes(alignment));
}
VELTORAN_REPLACEMENT void* operator new(std::size_t size, std::align_val_t alignment,
                                        const std::nothrow_t&) noexcept
{
  return AllocateNoThrow(size, Bytes(alignment));
}
VELTORAN_REPLACEMENT void* operator new[](std::size_t size, std::align_val_t alignment,
                                          const std::nothrow_t&) noexcept
{
  return AllocateNoThrow(size, Bytes(alignment));
}

VELTORAN_REPLACEMENT void operator delete(void* pointer) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete[](void* pointer) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete(void* pointer, std::size_t) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete[](void* pointer, std::size_t) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete(void* pointer, std::align_val_t) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete[](void* pointer, std::align_val_t) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete[](void* pointer, std::size_t,
                                            std::align_val_t) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete(void* pointer, std::align_val_t,
                                          const std::nothrow_t&) noexcept
{
  Release(pointer);
}
VELTORAN_REPLACEMENT void operator delete[](void* pointer, std::align_val_t,
                                            const std::nothrow_t&) noexcept
{
  Release(pointer);
}

#endif
