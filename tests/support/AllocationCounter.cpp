#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{

constinit std::atomic<int> gOpenScopes{0};
constinit std::atomic<std::int64_t> gAllocations{0};
constinit std::atomic<std::int64_t> gDeallocations{0};

void CountAllocation() noexcept
{
  if (gOpenScopes.load(std::memory_order_relaxed) > 0)
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}

void CountDeallocation(void* pointer) noexcept
{
  if (pointer && gOpenScopes.load(std::memory_order_relaxed) > 0)
    gDeallocations.fetch_add(1, std::memory_order_relaxed);
}

void* TryAllocate(std::size_t size, std::size_t alignment) noexcept
{
  const std::size_t bytes = size ? size : 1;
  if (alignment <= alignof(std::max_align_t))
    return std::malloc(bytes);
  void* pointer = nullptr;
  return posix_memalign(&pointer, alignment, bytes) == 0 ? pointer : nullptr;
}

void* Allocate(std::size_t size, std::size_t alignment)
{
  CountAllocation();
  for (;;)
  {
    if (void* pointer = TryAllocate(size, alignment))
      return pointer;
    const std::new_handler handler = std::get_new_handler();
    if (!handler)
      throw std::bad_alloc();
    handler();
  }
}

void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept
{
  try
  {
    return Allocate(size, alignment);
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
}

void Release(void* pointer) noexcept
{
  CountDeallocation(pointer);
  std::free(pointer);
}

constexpr std::size_t kDefault = alignof(std::max_align_t);

std::size_t Bytes(std::align_val_t alignment)
{
  return static_cast<std::size_t>(alignment);
}

} // namespace

AllocationCounter::Scope::Scope() noexcept
    : mAllocationsAtStart(gAllocations.load()), mDeallocationsAtStart(gDeallocations.load())
{
  gOpenScopes.fetch_add(1);
}

AllocationCounter::Scope::~Scope()
{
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

// The replacements must stay visible to the shared libraries of the process (the C++ runtime,
// the sanitizer runtime), so that every allocation and release meets the same pair.
#define VELTORAN_REPLACEMENT __attribute__((visibility("default")))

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
