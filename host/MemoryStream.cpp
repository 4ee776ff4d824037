/*
 * An IBStream over a byte vector with a single position that reads, writes and seeks all share.
 * read copies only what lies between the position and the end. write grows the vector as it goes.
 * seek moves anywhere from 0 to 1 GiB, including past the end. A stream that was just written has
 * its position at the end, so it must be sought back, or its bytes copied into a new stream,
 * before it is read.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace vst3host {

namespace {
// A plug-in's state is small; refuse to grow beyond this rather than fail an allocation.
constexpr int64 kMaxSize = int64{1} << 30;
}  // namespace

MemoryStream::MemoryStream(std::vector<std::uint8_t> data) : mData(std::move(data)) {}

tresult MemoryStream::queryInterface(const TUID iid, void** obj) {
  return QueryOwnInterface(iid, obj);
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead != nullptr) {
    *numBytesRead = 0;
  }
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) {
    return kInvalidArgument;
  }
  const int64 size = static_cast<int64>(mData.size());
  // After a seek the position can lie past the end, so this clamps at 0. For example, size 10 and
  // position 14 give 0 bytes read and still kResultOk.
  const int64 available = std::max<int64>(0, size - mPosition);
  const auto count = static_cast<int32>(std::min<int64>(numBytes, available));
  if (count > 0) {
    std::memcpy(buffer, mData.data() + mPosition, static_cast<size_t>(count));
  }
  // A read of 0 bytes leaves the position where it was.
  mPosition += count;
  if (numBytesRead != nullptr) {
    *numBytesRead = count;
  }
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten != nullptr) {
    *numBytesWritten = 0;
  }
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) {
    return kInvalidArgument;
  }
  // A write that would end beyond 1 GiB is refused as a whole, and nothing is written.
  if (mPosition + numBytes > kMaxSize) {
    return kOutOfMemory;
  }
  const auto end = static_cast<size_t>(mPosition + numBytes);
  if (end > mData.size()) {
    // This fills a gap left by a seek. For example, position 8 in a 5-byte stream, writing 2
    // bytes, resizes the vector to 10, and bytes 5 to 7 become 0.
    mData.resize(end, 0);
  }
  if (numBytes > 0) {
    std::memcpy(mData.data() + mPosition, buffer, static_cast<size_t>(numBytes));
  }
  mPosition += numBytes;
  if (numBytesWritten != nullptr) {
    *numBytesWritten = numBytes;
  }
  return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 base = 0;
  switch (mode) {
    case kIBSeekSet:
      base = 0;
      break;
    case kIBSeekCur:
      base = mPosition;
      break;
    case kIBSeekEnd:
      base = static_cast<int64>(mData.size());
      break;
    default:
      return kInvalidArgument;
  }
  // For example, kIBSeekEnd with -3 on 10 bytes moves to 7, while -11 is rejected and the position
  // stays as it was.
  if (pos > kMaxSize || pos < -kMaxSize || base + pos < 0 || base + pos > kMaxSize) {
    return kInvalidArgument;
  }
  // No bytes are added here; only a later write grows the vector.
  mPosition = base + pos;
  if (result != nullptr) {
    *result = mPosition;
  }
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
  if (pos == nullptr) {
    return kInvalidArgument;
  }
  *pos = mPosition;
  return kResultOk;
}

}  // namespace vst3host
