#pragma once

#include <cstddef>
#include <new>

namespace audiofft
{

/// Allocator for sample and spectrum buffers: 64-byte alignment satisfies every SIMD width and
/// keeps the transforms on their fast path (see AudioFFT).
///   std::vector<float, audiofft::AlignedAllocator<float>> block(4096);
///   fft.fft(block.data(), re.data(), im.data());
///   assert(reinterpret_cast<std::uintptr_t>(block.data()) % 64 == 0);
template <typename T>
class AlignedAllocator
{
public:
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};

  AlignedAllocator() noexcept = default;
  template <typename U>
  AlignedAllocator(const AlignedAllocator<U>&) noexcept
  {
  }

  T* allocate(std::size_t count)
  {
    return static_cast<T*>(::operator new(count * sizeof(T), kAlignment));
  }

  void deallocate(T* pointer, std::size_t count) noexcept
  {
    ::operator delete(pointer, count * sizeof(T), kAlignment);
  }

  template <typename U>
  bool operator==(const AlignedAllocator<U>&) const noexcept
  {
    return true;
  }
};

} // namespace audiofft
