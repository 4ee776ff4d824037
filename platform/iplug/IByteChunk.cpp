/*
 * Appends raw bytes to the buffer and copies them back out after bounds checks, reporting -1
 * instead of reading past the end.
 */
#include "IByteChunk.h"

#include <algorithm>
#include <cstring>

namespace iplug
{

int IByteChunk::PutBytes(const void* pData, int size)
{
  if (pData && size > 0)
  {
    const auto* bytes = static_cast<const uint8_t*>(pData);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
  }
  return Size();
}

int IByteChunk::GetBytes(void* pData, int size, int startPos) const
{
  // Checking size against Size() - startPos cannot overflow the way startPos + size could; 4 bytes
  // at position 8 in a 10-byte chunk fail.
  if (!pData || size < 0 || startPos < 0 || startPos > Size() || size > Size() - startPos)
    return -1;
  if (size > 0)
    std::memcpy(pData, mBytes.data() + startPos, static_cast<size_t>(size));
  return startPos + size;
}

int IByteChunk::Resize(int newSize)
{
  mBytes.resize(static_cast<size_t>(std::max(newSize, 0)), 0);
  return Size();
}

} // namespace iplug
