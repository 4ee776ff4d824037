#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace iplug
{

static_assert(std::endian::native == std::endian::little,
              "stored state is little-endian; this platform is not");

// A growable byte buffer for state and presets. Values are written in the machine's
// (little-endian) byte order. Reads take a start position and return the position after
// what they read, or -1 when the buffer holds too few bytes there.
// Not shared between threads: each owner uses its own chunk.
class IByteChunk
{
public:
  // Appends the value's bytes; returns the new size.
  template <typename T>
  int Put(const T* pValue)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutBytes(pValue, static_cast<int>(sizeof(T)));
  }

  // Reads a value at startPos; returns the position after it, or -1.
  template <typename T>
  int Get(T* pValue, int startPos) const
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetBytes(pValue, static_cast<int>(sizeof(T)), startPos);
  }

  // Appends size bytes; returns the new size (unchanged for a null pointer or size <= 0).
  int PutBytes(const void* pData, int size);
  // Copies size bytes from startPos; returns the position after them, or -1.
  int GetBytes(void* pData, int size, int startPos) const;

  int Size() const { return static_cast<int>(mBytes.size()); }
  // New bytes are zero; returns the new size.
  int Resize(int newSize);
  void Clear() { mBytes.clear(); }
  uint8_t* GetData() { return mBytes.data(); }
  const uint8_t* GetData() const { return mBytes.data(); }

private:
  std::vector<uint8_t> mBytes;
};

} // namespace iplug
